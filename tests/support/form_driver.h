// The form driver: end-to-end tests of the programs built from the runtime,
// inside the test process on the headless display. It starts a program
// through the start function its main runs, then works its forms the way a
// user does, with injected mouse and keyboard input only, and reads the
// results through the C API of native handlers.
//
// Steps are queued and run one at a time, each once the program is idle
// (nothing left in the message queue), a few milliseconds apart. run()'s
// own loop runs them, and so do the program's loops whenever they would
// wait for messages (the layer's input driver), so that they also run
// inside the nested message loops of MODALPOPUP, message boxes, the file
// dialog and dialog boxes: a test may queue "click Execute" and then
// "click Close on the popup", and the second step runs while the first
// one's modal loop waits. A timer runs them too, at a clock tick's pace,
// in a loop that only peeks. run() pumps until every step has run and the
// program is idle again.
//
// A test program that uses the driver links zendrel_form_driver and the
// resources of the program it drives.
#pragma once

#include "support/temp_dir.h"
#include "support/test_databases.h"

#include "shell/shell.h"

#include "win/types.h"

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct DriverStart {
    // What tells the program apart; the generic runtime opens the
    // application of the command line.
    RuntimeBuild build{"querypad", 1};
    std::string command_line;
    // The current directory of the run; empty: a directory of the driver's
    // own, which the test may fill before the start (directory()).
    std::string directory;
    // The data source SQLCONNECT reaches: written as the [Default] of
    // ZNLSQL.INI when its database is not empty.
    ConnectTexts data_source;
    // What the program's main runs before the runtime starts (registering
    // its native dispatcher); nothing when null.
    void (*program_start)() = nullptr;
};

// A setting that a driver changed for its run, as it was before.
struct SavedSetting {
    std::string name;
    std::string value;
    bool was_set = false;
};

class FormDriver {
public:
    FormDriver();
    ~FormDriver();
    FormDriver(const FormDriver&) = delete;
    FormDriver& operator=(const FormDriver&) = delete;

    // Starts the program and waits until it is idle; false when it ended at
    // once (its exit status in exit_status()).
    bool start(const DriverStart& start);
    // Whether the program still runs (its main window exists).
    bool is_running() const;
    int exit_status() const { return m_exit_status; }
    const TempDir& directory() const { return m_directory; }

    // The visible form window whose form file has the base name (case
    // ignored), the most recently opened first; 0 when none.
    HWND form(const std::string& base_name) const;

    // Steps. Each names its form by base name and its object by name; they
    // run in order from run().
    FormDriver& click(const std::string& form, const std::string& object);
    FormDriver& double_click(const std::string& form, const std::string& object);
    // A list's item (from 0) or a table's cell (row and column from 1; row
    // 0 is the title row).
    FormDriver& click_item(const std::string& form, const std::string& object, int item);
    FormDriver& click_cell(const std::string& form, const std::string& object, int row, int column);
    FormDriver& double_click_item(const std::string& form, const std::string& object, int item);
    FormDriver& double_click_cell(const std::string& form, const std::string& object, int row, int column);
    // Drags an object, a list item or a table cell onto an object of the
    // same or another form window.
    FormDriver& drag(const std::string& form, const std::string& object, const std::string& target_form,
                     const std::string& target_object);
    FormDriver& drag_item(const std::string& form, const std::string& object, int item,
                          const std::string& target_form, const std::string& target_object);
    FormDriver& drag_cell(const std::string& form, const std::string& object, int row, int column,
                          const std::string& target_form, const std::string& target_object);
    // Clicks into the object and types the text.
    FormDriver& type(const std::string& form, const std::string& object, const std::string& text);
    // Presses a key, with Shift or Ctrl held when asked.
    FormDriver& key(BYTE virtual_key, bool shift = false, bool ctrl = false);
    // The next message box to open presses this button (IDOK, IDCANCEL...).
    // Answers go to the boxes in the order they open, so this step takes
    // effect at once.
    FormDriver& answer_message_box(int button);
    // Waits for the open-file dialog, types the path into its file name and
    // presses OK; an empty path presses Cancel.
    FormDriver& answer_file_dialog(const std::string& path);
    // Any other step: it runs once `ready` holds (at once without it).
    FormDriver& then(std::function<void()> step, std::function<bool()> ready = nullptr);

    // Runs the queued steps and waits until the program is idle; a step
    // that cannot run in time fails the test with what it waited for. The
    // time only turns a hang into a failure: it leaves room for a machine
    // busy with parallel builds and tests, where steps take several times
    // as long as alone.
    void run(int time_out_ms = 60000);

    // Reading results (through the C API).
    std::string value(const std::string& form, const std::string& object) const;
    int row_count(const std::string& form, const std::string& object) const;
    std::string caption(const std::string& form) const;
    bool is_visible(const std::string& form, const std::string& object) const;
    // Some point of the table's or grid's window hits the cell.
    bool shows_cell(const std::string& form, const std::string& object, int row, int column) const;
    // The thumb of the control's scroll bar (SB_HORZ or SB_VERT) dragged to
    // the bar's end, as a user drags it; false when the bar is not shown.
    bool scroll_to_end(const std::string& form, const std::string& object, int bar) const;
    // The object's rectangle on the screen; empty when it is missing.
    RECT screen_rect(const std::string& form, const std::string& object) const;
    // With ZENDREL_SCREENSHOT_DIR set, the form painted and captured there
    // as `name`.
    void capture(const std::string& form, const std::string& name) const;

private:
    struct Step {
        std::string what;
        std::function<void()> run;
        std::function<bool()> ready;
    };
    FormDriver& queue(std::string what, std::function<void()> run, std::function<bool()> ready = nullptr);
    void drag_between(POINT from, POINT to);
    static void CALLBACK tick(HWND, UINT, UINT, DWORD);
    static int drive_input();
    bool may_step() const;
    // False when the next step is not ready to run.
    bool run_next_step();
    void end_if_stuck() const;

    TempDir m_directory;
    // Where the process stood before start(), host and DOS.
    std::string m_previous_directory;
    std::string m_previous_dos_directory;
    std::vector<SavedSetting> m_saved_settings;
    std::deque<Step> m_steps;
    std::string m_waiting_for;
    std::chrono::steady_clock::time_point m_last_step_at;
    // When the running run() gives up; far off while none runs.
    std::chrono::steady_clock::time_point m_deadline =
        std::chrono::steady_clock::time_point::max() - std::chrono::hours(1);
    bool m_started = false;
    int m_exit_status = 0;
};

} // namespace testing_support
