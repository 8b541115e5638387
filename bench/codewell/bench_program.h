// One program written twice, as a script and in Lua, for the compiler's
// benchmarks: 250 procedures of five shapes (a FUNCTION with an IF block, a
// SUB that walks a string in a FOR loop, a SELECT CASE, WHILE and DO loops,
// a SUB that calls the others), each with names of its own, after the
// declarations of all of them. About 4,000 lines either way; the script's
// code stays within a module's 16,384 instructions and its names within the
// symbol table.
#pragma once

#include <string>

namespace bench_program {

inline constexpr int procedure_count = 250;

inline std::string n(int i) { return std::to_string(i); }

inline std::string script_source()
{
    std::string t;
    for (int p = 0; p < procedure_count; ++p) {
        switch (p % 5) {
        case 0: t += "DECLARE FUNCTION F" + n(p) + "(a, b)\n"; break;
        case 1: t += "DECLARE SUB S" + n(p) + "(s$)\n"; break;
        case 2: t += "DECLARE SUB C" + n(p) + "(k%)\n"; break;
        case 3: t += "DECLARE FUNCTION W" + n(p) + "(m)\n"; break;
        case 4: t += "DECLARE SUB P" + n(p) + "()\n"; break;
        }
    }
    for (int p = 0; p < procedure_count; ++p) {
        std::string q = n(p);
        switch (p % 5) {
        case 0:
            t += "FUNCTION F" + q + "(a, b)\n ' the weighted sum of the two arguments\n"
                 " w" + q + " = a * " + q + " + b\n IF w" + q + " > 1000 THEN\n  w" + q + " = w" + q + " - 1000\n"
                 " ELSE\n  w" + q + " = w" + q + " + " + q + "\n END IF\n F" + q + " = w" + q + "\nEND FUNCTION\n";
            break;
        case 1:
            t += "SUB S" + q + "(s$)\n t" + q + "$ = \"\"\n FOR i = 1 TO LEN(s$)\n  t" + q + "$ = t" + q +
                 "$ + MID$(s$, i, 1)\n  IF i MOD 2 = 0 THEN\n   t" + q + "$ = t" + q + "$ + \"-\"\n  END IF\n"
                 " NEXT i\n label$ = UCASE$(t" + q + "$)\nEND SUB\n";
            break;
        case 2:
            t += "SUB C" + q + "(k%)\n SELECT CASE k%\n CASE 1, 3 TO 5\n  count = count + " + q +
                 "\n CASE IS > 100\n  count = 0\n CASE ELSE\n  count = count - 1\n END SELECT\nEND SUB\n";
            break;
        case 3:
            t += "FUNCTION W" + q + "(m)\n r" + q + " = 0\n u" + q + " = m\n WHILE u" + q + " > 0\n  r" + q + " = r" + q +
                 " + u" + q + "\n  u" + q + " = u" + q + " - 1\n WEND\n DO\n  r" + q + " = r" + q + " \\ 2\n LOOP UNTIL r" + q +
                 " < 10\n W" + q + " = r" + q + "\nEND FUNCTION\n";
            break;
        case 4:
            t += "SUB P" + q + "()\n x" + q + " = F" + n(p - 4) + "(1, 2) + W" + n(p - 1) + "(5)\n S" + n(p - 3) +
                 "(\"abc\")\n C" + n(p - 2) + "(3)\n total = total + x" + q + "\nEND SUB\n";
            break;
        }
    }
    return t;
}

inline std::string lua_source()
{
    std::string t;
    for (int p = 0; p < procedure_count; ++p) {
        std::string q = n(p);
        switch (p % 5) {
        case 0:
            t += "function F" + q + "(a, b)\n -- the weighted sum of the two arguments\n local w = a * " + q +
                 " + b\n if w > 1000 then\n  w = w - 1000\n else\n  w = w + " + q + "\n end\n return w\nend\n";
            break;
        case 1:
            t += "function S" + q + "(s)\n local t = \"\"\n for i = 1, #s do\n  t = t .. string.sub(s, i, i)\n"
                 "  if i % 2 == 0 then\n   t = t .. \"-\"\n  end\n end\n label = string.upper(t)\nend\n";
            break;
        case 2:
            t += "function C" + q + "(k)\n if k == 1 or (k >= 3 and k <= 5) then\n  count = count + " + q +
                 "\n elseif k > 100 then\n  count = 0\n else\n  count = count - 1\n end\nend\n";
            break;
        case 3:
            t += "function W" + q + "(m)\n local r = 0\n local u = m\n while u > 0 do\n  r = r + u\n  u = u - 1\n"
                 " end\n repeat\n  r = r // 2\n until r < 10\n return r\nend\n";
            break;
        case 4:
            t += "function P" + q + "()\n local x = F" + n(p - 4) + "(1, 2) + W" + n(p - 1) + "(5)\n S" + n(p - 3) +
                 "(\"abc\")\n C" + n(p - 2) + "(3)\n total = total + x\nend\n";
            break;
        }
    }
    return t;
}

} // namespace bench_program
