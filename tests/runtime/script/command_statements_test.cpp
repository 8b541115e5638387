// The texts that command statements hand to the action executor: what each
// command pops, the length limits and the number rules.
#include "script/script_invocation.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using Pushed = std::variant<int32_t, double, std::string>;

// The outcome of one pop. The texts are copies, as the buffers they come from end with pop_for.
struct Popped {
    bool ok;
    std::string first;
    std::string second;
    WORD left;  // entries left on the stack
};

// Builds a fresh stack from the values, the last one on top, and lets one command take its texts
// from it. What remains is counted afterwards, so a command that pops too much or too little shows
// in `left`.
Popped pop_for(WORD code, const std::vector<Pushed>& pushes)
{
    BYTE bytes[value_stack_bytes] = {};
    ValueStack stack;
    vm_reset_stack(&stack, bytes);
    for (const Pushed& value : pushes) {
        if (const auto* n = std::get_if<int32_t>(&value))
            vm_push_long(&stack, *n);
        else if (const auto* d = std::get_if<double>(&value))
            vm_push_double(&stack, *d);
        else
            vm_push_string(&stack, std::get<std::string>(value).c_str(), std::get<std::string>(value).size());
    }
    ScriptRun run{};
    run.stack = &stack;
    // Neither buffer is initialised, and both are turned into strings whatever the result. The pop
    // must therefore end both texts with a NUL for each code tried here, also when it pops nothing
    // or fails.
    char first[command_text_size], second[command_text_size];
    bool ok = pop_command_texts(&run, code, first, second);
    return {ok, first, second, stack.count};
}

} // namespace

TEST(CommandStatements, EachCommandPopsItsTextsAsTheTableSays)
{
    const std::string fifteen = "ABCDEFGHIJKLMNO";
    // 250 lies above the limit of 120 and below that of 255: SETFOCUS cuts this text to 120
    // characters, while DISPLAY hands it on whole.
    const std::string long_text(250, 'x');
    // `first` and `second` follow the order of pushing, not of popping. A command with a single
    // text has a fixed place for it: SHOW fills `first`, CHAIN fills `second`. A number can also
    // become part of a text: 3 and the fifteen letters give "3ABCDEFGHI", one digit and nine
    // characters.
    const struct {
        const char* name;
        WORD code;
        std::vector<Pushed> pushes;
        std::string first;
        std::string second;
        // An extra value pushed first, such as the 9 below CHAIN's file name, must still be there
        // afterwards.
        WORD left;
    } cases[] = {
        {"MESSAGE: caption pushed first, text second", 2011, {std::string("Caption"), std::string("Text")},
         "Caption", "Text", 0},
        {"CHAIN pops the form file", 2001, {int32_t{9}, std::string("NEXT.ZNL")}, "", "NEXT.ZNL", 1},
        {"CLOSE pops nothing", 2004, {int32_t{9}}, "", "", 1},
        {"PRINT pops nothing", 2003, {std::string("kept")}, "", "", 1},
        {"SHOW pops the object name", 2026, {std::string("Obj")}, "Obj", "", 0},
        {"SETTITLE: a number where a text is expected", 2038, {int32_t{5}}, "", "", 0},
        {"LOAD: a number as the first text", 2006, {int32_t{5}, std::string("F.TXT")}, "", "F.TXT", 0},
        {"WAITCURSOR 7 is 4", 2050, {int32_t{7}}, "", "4", 0},
        {"WAITCURSOR -1 is 4", 2050, {int32_t{-1}}, "", "4", 0},
        {"WAITCURSOR 0", 2050, {int32_t{0}}, "", "0", 0},
        {"WAITCURSOR 2.9 is truncated", 2050, {2.9}, "", "2", 0},
        {"BEEP writes %ld", 2033, {int32_t{-70000}}, "", "-70000", 0},
        {"DELAY truncates a double", 2062, {-2.9}, "", "-2", 0},
        {"FORMUPDATE puts the digit before nine characters", 2052, {int32_t{3}, fifteen, std::string("arg")},
         "3ABCDEFGHI", "arg", 0},
        {"FORMINSERT: a number above 9 is 0", 2060, {int32_t{12}, std::string("AB"), std::string("")}, "0AB", "", 0},
        {"FORMDELETE: a negative number is 0", 2053, {int32_t{-1}, std::string("T"), std::string("s")}, "0T", "s", 0},
        {"SETFOCUS is cut to 120", 2025, {long_text}, std::string(120, 'x'), "", 0},
        {"DISPLAY is cut to 255", 2005, {long_text, long_text}, long_text, long_text, 0},
        {"RUN: the parameters are cut to 120", 2002, {std::string("PROG.EXE"), long_text}, "PROG.EXE",
         std::string(120, 'x'), 0},
        // A file name that does not fit would, cut, name another file.
        {"RUN: a longer program name is refused", 2002, {long_text, std::string("p")}, "", "p", 0},
        {"SAVE: a longer file name is refused", 2007, {std::string("Obj"), long_text}, "Obj", "", 0},
        {"LOAD: a file name of 120 is kept", 2006, {std::string("Obj"), std::string(120, 'f')}, "Obj",
         std::string(120, 'f'), 0},
        {"CHAIN: a longer form file is refused", 2001, {std::string(121, 'c')}, "", "", 0},
        {"MODALPOPUP: a longer form file is refused", 2042, {std::string(121, 'c')}, "", "", 0},
        {"DBOPEN: a longer table file is refused", 2016, {long_text}, "", "", 0},
        {"FILELIST: a pattern is cut as any text", 2032, {std::string("Lst"), long_text}, "Lst",
         std::string(120, 'x'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Popped got = pop_for(c.code, c.pushes);
        // A refused file name or a value of the wrong type is no fault: the text comes back empty,
        // the values are popped and the result is still true.
        EXPECT_TRUE(got.ok);
        EXPECT_EQ(got.first, c.first);
        EXPECT_EQ(got.second, c.second);
        EXPECT_EQ(got.left, c.left);
    }
    // MESSAGE needs two values. Only the flag is checked, since the texts mean nothing after a
    // fault.
    EXPECT_FALSE(pop_for(2011, {std::string("only one")}).ok) << "a statement short of values faults";
}
