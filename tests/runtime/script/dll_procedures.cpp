// SCRIPTDL.DLL: procedures that the DLL-call tests declare in scripts, one
// for each kind of argument and result. Every exported function has the
// exact types the declarations imply (WORD, DWORD, double, pointers).
#include <windows.h>

#include <cctype>
#include <cstring>

namespace {
char s_greeting[300];
} // namespace

extern "C" DWORD TestSum(DWORD a, DWORD b) { return a + b; }
extern "C" WORD TestWordMinusOne() { return 0xFFFF; }
extern "C" DWORD TestLongMinusOne() { return 0xFFFFFFFFu; }
extern "C" double TestScale(double x, WORD factor, DWORD offset) { return x * factor + offset; }
extern "C" WORD TestLength(LPSTR text) { return static_cast<WORD>(std::strlen(text)); }
// How far the first text lies behind the second.
extern "C" DWORD TestGap(LPSTR first, LPSTR second) { return static_cast<DWORD>(first - second); }
extern "C" void TestUpper(LPSTR text)
{
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}
// A script's variables lie back to back, at any alignment.
extern "C" void TestBump(DWORD* value, double* real, WORD* word)
{
    DWORD v;
    double r;
    WORD w;
    std::memcpy(&v, value, sizeof v);
    std::memcpy(&r, real, sizeof r);
    std::memcpy(&w, word, sizeof w);
    v += 1;
    r *= 2;
    w = static_cast<WORD>(w + 3);
    std::memcpy(value, &v, sizeof v);
    std::memcpy(real, &r, sizeof r);
    std::memcpy(word, &w, sizeof w);
}
extern "C" LPSTR TestGreeting(LPSTR who)
{
    std::strcpy(s_greeting, "Hello, ");
    std::strncat(s_greeting, who, 200);
    return s_greeting;
}
// A text longer than a script string holds.
extern "C" LPSTR TestLongText()
{
    std::memset(s_greeting, 'x', 299);
    s_greeting[299] = 0;
    return s_greeting;
}
extern "C" LPSTR TestNullText() { return nullptr; }
// A record of an INTEGER and a STRING * 10.
extern "C" void TestRecord(LPSTR record)
{
    WORD x = 7;
    std::memcpy(record, &x, 2);
    std::strcpy(record + 2, "rec");
}
extern "C" double TestSixteen(double, double, double, double, double, double, double, double, double, double,
                              double, double, double, double, double, double)
{
    return 1;
}
extern "C" double TestFourteen(double a, double b, double c, double d, double e, double f, double g, double h,
                               double i, double j, double k, double l, double m, double n)
{
    return a + b + c + d + e + f + g + h + i + j + k + l + m + n;
}

namespace {

// Exported only under its C-convention name.
DWORD c_convention_sum(DWORD a, DWORD b) { return a + b + 1000; }

const ModuleExport s_exports[] = {
    {1, "_TestCSum", to_farproc(&c_convention_sum)},
};

} // namespace

ZENDREL_MODULE("SCRIPTDL", s_exports, nullptr, nullptr);
