// Debug sessions of the editor in the test's process with the generic
// runtime as a second program that the editor starts: PROG.ZNS (with the
// include file HELP.INC), compiled as a debug build, under the form
// PROG.ZNL, whose Main runs Start when the form opens and whose button runs
// Again. The two programs speak only through the test's desktop; every
// wait has a deadline, and a runtime left over is killed and reaped.
#pragma once

#include "editor_fixture.h"

#include "breakpoints.h"
#include "compile_driver.h"
#include "debug_session.h"
#include "module_table.h"

#include "desktop/window_registry.h"
#include "support/child_process.h"
#include "support/orphan_watch.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <signal.h>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const char* const helper_include = "DECLARE SUB Helper(n)\n"  // 1
                                   "SUB Helper(n)\n"          // 2
                                   " n = n * 2\n"             // 3
                                   " n = n + 1\n"             // 4
                                   " n = n + 2\n"             // 5
                                   "END SUB\n";               // 6
const char* const program_source = "$INCLUDE: \"HELP.INC\"\n" // 1
                                   "DECLARE SUB Start(e)\n"   // 2
                                   "DECLARE SUB Again(e)\n"   // 3
                                   "SUB Start(e)\n"           // 4
                                   " a = 1\n"                 // 5
                                   " a = a + 1\n"             // 6
                                   " ' a comment\n"           // 7
                                   " CALL Helper(a)\n"        // 8
                                   " a = a + 3\n"             // 9
                                   "END SUB\n"                // 10
                                   "SUB Again(e)\n"           // 11
                                   " b = 5\n"                 // 12
                                   " b = b + 1\n"             // 13
                                   "END SUB\n";               // 14
const char* const program_form = "caption \"Prog\"\nposition 150 150\nsize 200 150\nextent 200 150\n"
                                 "window-style 0x00CF0000\n\n"
                                 "object MenuItem 1 \"Main\"\nevents 1\naction \"Start\" \"\" \"\"\n\n"
                                 "object Button 2 \"Again\"\nrect 10 10 100 30\nevents 1\nflags 0x2\nstyle 105\n"
                                 "style.window_style 0x40010000\naction \"Again\" \"\" \"\"\ndata \"Again\"\n";
constexpr int again_button = 1;
// The runtime's form window runs an object's action (its index, the event).
constexpr UINT WM_RUN_OBJECT_ACTION = WM_USER + 10;

// The text with CR LF line ends, as the edit control counts lines.
std::string dos_lines(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c)
        out += *c == '\n' ? "\r\n" : std::string(1, *c);
    return out;
}

class DebugSession : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        write("HELP.INC", dos_lines(m_include));
        write("PROG.ZNS", dos_lines(m_program));
        write("PROG.FRM", program_form);
        ASSERT_EQ(testing_support::wait_for_exit(testing_support::start_program(
                      FORM_SOURCE_COMPILER, {"compile", m_dir.file("PROG.FRM"), m_dir.file("PROG.ZNL")}), 60),
                  0);
        WriteProfileString("Codewell", "Zendrel", "ZENDREL.EXE");
        start(m_dir.dos_file("PROG.ZNS"));
        set_debug_build(true);
        ASSERT_EQ(compile_source_file(m_dir.dos_file("PROG.ZNS").c_str(), m_dir.dos_file("ERR.TMP").c_str()), 0);
    }
    void TearDown() override
    {
        m_orphans.dismiss();
        for (const StartedRuntime& r : m_runtimes) {
            if (!GetModuleUsage(r.instance))
                continue;
            kill_runtime(r.instance);
        }
        if (g_editor.debug.is_debugging)
            end_debug_session(m_frame, SessionEnd::failed_start);
        EditorTest::TearDown();
    }

    // Pumps the editor's messages until `done` holds or the deadline passes.
    bool wait_until(const std::function<bool()>& done, Clock::duration limit = 15s)
    {
        auto end = Clock::now() + limit;
        do {
            pump();
            if (done())
                return true;
            std::this_thread::sleep_for(2ms);
        } while (Clock::now() < end);
        return false;
    }
    // The command that starts or drives the runtime; the runtime started is
    // remembered so that the end of the test reaps it.
    void debug_command(UINT id)
    {
        command(id);
        HINSTANCE instance = g_editor.debug.runtime_instance;
        if (instance && std::none_of(m_runtimes.begin(), m_runtimes.end(),
                                     [&](const StartedRuntime& r) { return r.instance == instance; })) {
            m_runtimes.push_back({instance, pid_of(g_editor.debug.runtime_main)});
            m_orphans.watch(m_runtimes.back().pid);
        }
    }
    std::string margin() const { return text_of(g_editor.margin); }
    // The lines (from 1) whose margin mark is `mark`.
    std::vector<int> marked(char mark) const
    {
        std::string text = margin();
        std::vector<int> lines;
        int line = 1;
        for (size_t at = 0; at < text.size(); ++line) {
            size_t end = std::min(text.find("\r\n", at), text.size());
            if (end > at && text[at] == mark)
                lines.push_back(line);
            at = end + 2;
        }
        return lines;
    }
    // Waits for the stop mark at `line` of the file shown: the main source,
    // or the include file, which the module names as its source named it.
    bool wait_stop(int line, bool in_include = false)
    {
        std::string shown = titled_caption(in_include ? "HELP.INC" : "PROG.ZNS");
        return wait_until([&] { return marked('>') == std::vector<int>{line} && caption() == shown; });
    }
    bool wait_script_end()
    {
        return wait_until([&] { return !g_editor.debug.is_runtime_in_script && has_box("Script Terminated Normally !"); });
    }
    bool has_box(const std::string& text) const
    {
        std::vector<std::string> texts = box_texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static int pid_of(HWND window)
    {
        for (const auto& w : platform::desktop::top_level_windows())
            if (w.hwnd == window)
                return w.pid;
        return -1;
    }
    // By the pid found when it started: a runtime that runs a script without
    // end answers nothing about its windows.
    void kill_runtime(HINSTANCE instance)
    {
        for (const StartedRuntime& r : m_runtimes)
            if (r.instance == instance && r.pid > 0 && r.pid != getpid())
                kill(r.pid, SIGKILL);
        EXPECT_TRUE(wait_until([&] { return GetModuleUsage(instance) == 0; })) << "the runtime is reaped";
    }
    // The line-table entries of the main module whose breakpoint bit is set.
    static std::vector<LineEntry> breakpoint_entries()
    {
        std::vector<LineEntry> set;
        const ModuleDebugTables* tables = debugged_module(0) ? &debugged_module(0)->tables : nullptr;
        if (!tables)
            return set;
        const auto* entries = static_cast<const LineEntry*>(GlobalLock(tables->line_table));
        for (int i = 0; entries && i < tables->instruction_count; ++i)
            if (entries[i].flags & line_breakpoint)
                set.push_back(entries[i]);
        GlobalUnlock(tables->line_table);
        return set;
    }

    // The sources of PROG.ZNS and HELP.INC; a test of its own program sets them
    // before SetUp.
    const char* m_program = program_source;
    const char* m_include = helper_include;
    struct StartedRuntime {
        HINSTANCE instance;
        int pid;
    };
    std::vector<StartedRuntime> m_runtimes;
    testing_support::OrphanWatch m_orphans;
};

} // namespace
