// The form driver; see form_driver.h.
#include "support/form_driver.h"

#include "file_dialog_ids.h"
#include "form_record.h"
#include "native_api.h"
#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/api_parts.h"
#include "shell/drag_records.h"
#include "shell/main_window.h"
#include "shell/native_handler.h"
#include "shell/runtime_state.h"
#include "shell/shell.h"
#include "user/message_box_answers.h"

#include "display/display_control.h"
#include "win/controls.h"
#include "win/kernel_files.h"
#include "win/kernel_system.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <strings.h>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

FormDriver* s_driver = nullptr;
constexpr UINT step_interval_ms = 5;

bool is_idle()
{
    // Anything queued but timers and paints: those come back by themselves.
    MSG msg;
    return !PeekMessage(&msg, 0, 0, WM_PAINT - 1, PM_NOREMOVE) &&
           !PeekMessage(&msg, 0, WM_PAINT + 1, WM_TIMER - 1, PM_NOREMOVE) &&
           !PeekMessage(&msg, 0, WM_TIMER + 1, 0xFFFF, PM_NOREMOVE);
}

// Dispatches what is queued; false once WM_QUIT arrives.
bool pump_once()
{
    MSG msg;
    bool any = false;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return false;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        any = true;
    }
    if (!any)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void find_forms(HWND window, const std::string& base_name, HWND* found)
{
    char base[NATIVE_BASE_NAME_SIZE] = "";
    if (!*found && is_form_window(window) && IsWindowVisible(window)) {
        native_base_name(window, base);
        if (strcasecmp(base, base_name.c_str()) == 0)
            *found = window;
    }
}

struct FormSearch {
    std::string base_name;
    HWND found = 0;
};

FormSearch* s_search = nullptr;

BOOL CALLBACK search_child(HWND window, LPARAM)
{
    find_forms(window, s_search->base_name, &s_search->found);
    return !s_search->found;
}

BOOL CALLBACK search_top(HWND window, LPARAM)
{
    find_forms(window, s_search->base_name, &s_search->found);
    if (!s_search->found)
        EnumChildWindows(window, search_child, 0);
    return !s_search->found;
}

bool has_area(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

POINT center_of(const RECT& r) { return POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)}; }

// Steps only inject input, which the program takes in order from whichever
// message loop runs next; a step that pumped itself would hold the next
// step back while a modal loop it started waits.
void mouse_to(POINT screen) { platform::inject_mouse_move(screen.x, screen.y); }

void mouse_button(bool is_down) { platform::inject_mouse_button(platform::MouseButton::Left, is_down); }

// Where and when the driver last pressed the button: a press near it within
// the double-click time is taken as the second click of a double click.
POINT s_last_press{-1000, -1000};
DWORD s_last_press_time = 0;

void press_at(POINT screen)
{
    mouse_to(screen);
    mouse_button(true);
    s_last_press = screen;
    s_last_press_time = GetTickCount();
}

// A press that must stand alone, as a drag's first: a double click's press
// starts no drag. When it would pair with the last press it waits out the
// double-click time, with a margin for the clocks' rounding, as a hand
// does between two drags from one spot.
void press_alone_at(POINT screen)
{
    constexpr DWORD margin_ms = 50;
    bool is_near = std::abs(screen.x - s_last_press.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                   std::abs(screen.y - s_last_press.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    DWORD since = GetTickCount() - s_last_press_time;
    if (is_near && since < GetDoubleClickTime() + margin_ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + margin_ms - since));
    press_at(screen);
}

void click_at(POINT screen)
{
    press_at(screen);
    mouse_button(false);
}

void press(BYTE virtual_key)
{
    platform::inject_key(virtual_key, true);
    platform::inject_key(virtual_key, false);
}

HWND control_of(HWND form, const std::string& object)
{
    return form ? static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(form, object.c_str()))) : 0;
}

// The screen point of an item of a list control (from 0).
POINT item_point(HWND list, int item)
{
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(item), pointer_to_lparam(&r));
    POINT p{static_cast<int16_t>(r.left + 4), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(list, &p);
    return p;
}

// The first client point of a table or grid control that its own hit test
// finds in the cell; false when none does (the cell is not shown).
bool find_cell_point(HWND table, int row, int column, POINT* point)
{
    RECT client{};
    GetClientRect(table, &client);
    char class_name[32] = "";
    GetClassName(table, class_name, sizeof class_name);
    bool is_grid = strcasecmp(class_name, "TBSpreadSheet") == 0;
    for (int y = 1; y < client.bottom; y += 3) {
        for (int x = 1; x < client.right; x += 4) {
            POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            WORD r = 0, c = 0;
            if (!(is_grid ? grid_cell_at_point(table, p, &r, &c) : table_cell_at_point(table, p, &r, &c)))
                continue;
            if (r == row && c == column) {
                *point = p;
                return true;
            }
        }
    }
    return false;
}

// The screen point of a cell of a table or grid control, found with the
// control's own hit test; the control's centre when no point hits it.
POINT cell_point(HWND table, int row, int column)
{
    POINT p{};
    if (find_cell_point(table, row, column, &p)) {
        // A little inside the cell, away from its border.
        p.x = static_cast<int16_t>(p.x + 6);
        p.y = static_cast<int16_t>(p.y + 4);
        ClientToScreen(table, &p);
        return p;
    }
    ADD_FAILURE() << "no point of the table hits row " << row << " column " << column;
    RECT client{};
    GetClientRect(table, &client);
    p = center_of(client);
    ClientToScreen(table, &p);
    return p;
}

// The keys of ZNLSQL.INI [Default] that a driver's data source sets.
constexpr const char* data_source_keys[] = {"Server", "Database", "User"};
// What GetPrivateProfileString answers for a key that is not there.
constexpr const char* missing_key = "\x7F";

void write_data_source(const ConnectTexts& source, const TempDir& dir, std::vector<SavedSetting>* saved)
{
    if (source.database.empty())
        return;
    const std::string* values[] = {&source.server, &source.database, &source.user};
    for (size_t i = 0; i < std::size(data_source_keys); ++i) {
        char old[256] = "";
        GetPrivateProfileString("Default", data_source_keys[i], missing_key, old, sizeof old, "ZNLSQL.INI");
        saved->push_back(SavedSetting{data_source_keys[i], old, std::strcmp(old, missing_key) != 0});
        WritePrivateProfileString("Default", data_source_keys[i], values[i]->c_str(), "ZNLSQL.INI");
    }
    if (source.password.empty())
        return;
    // Passwords stay out of the settings: libpq's password file has it.
    std::string file = dir.file("pgpass");
    std::ofstream(file) << "*:*:*:*:" << source.password << "\n";
    chmod(file.c_str(), 0600);
    const char* old = std::getenv("PGPASSFILE");
    saved->push_back(SavedSetting{"PGPASSFILE", old ? old : "", old != nullptr});
    setenv("PGPASSFILE", file.c_str(), 1);
}

// Puts back what write_data_source changed, last change first: the next
// program of the process reaches its own data source, not this one's.
void restore_data_source(const std::vector<SavedSetting>& saved)
{
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->name == "PGPASSFILE") {
            if (it->was_set)
                setenv("PGPASSFILE", it->value.c_str(), 1);
            else
                unsetenv("PGPASSFILE");
            continue;
        }
        WritePrivateProfileString("Default", it->name.c_str(), it->was_set ? it->value.c_str() : nullptr,
                                  "ZNLSQL.INI");
    }
}

std::vector<HWND>* s_open_forms = nullptr;

BOOL CALLBACK collect_form_window(HWND window, LPARAM)
{
    if (is_form_window(window))
        s_open_forms->push_back(window);
    return TRUE;
}

// Destroys the program's top-level form windows; their child forms go with
// them. The start form is not owned by the main window, so destroying the
// main window alone would leave it, and the runtime's record of it, behind.
void close_form_windows()
{
    std::vector<HWND> forms;
    s_open_forms = &forms;
    EnumWindows(collect_form_window, 0);
    s_open_forms = nullptr;
    for (HWND window : forms)
        if (IsWindow(window))
            DestroyWindow(window);
}

} // namespace

FormDriver::FormDriver()
{
    EXPECT_EQ(s_driver, nullptr) << "one form driver at a time";
    s_driver = this;
    // The steps answer the program's message boxes; one that no step
    // answers fails the test (run) rather than take its default button.
    platform::wait_for_the_program_in_message_boxes(true);
}

FormDriver::~FormDriver()
{
    platform::wait_for_the_program_in_message_boxes(false);
    if (m_started) {
        // Whatever the test left open goes as the program ends, the way
        // the system takes a task's windows: the forms first (the last one
        // takes the main window with it), while the runtime still runs.
        close_form_windows();
        if (is_running())
            DestroyWindow(main_window);
        for (int i = 0; i < 20 && pump_once(); ++i) {
        }
        shutdown_runtime();
    }
    set_native_dispatcher(nullptr);
    // The run's directory goes with the driver: the process goes back to
    // where it was, so that what runs next does not stand in a removed
    // directory.
    if (!m_previous_directory.empty() && chdir(m_previous_directory.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << m_previous_directory;
    if (!m_previous_dos_directory.empty())
        _dos_chdir(m_previous_dos_directory.c_str());
    restore_data_source(m_saved_settings);
    if (s_driver == this)
        s_driver = nullptr;
}

bool FormDriver::start(const DriverStart& start)
{
    std::string directory = start.directory.empty() ? m_directory.path() : start.directory;
    if (m_previous_directory.empty()) {
        char host[PATH_MAX] = "";
        if (getcwd(host, sizeof host))
            m_previous_directory = host;
        char dos[DOS_MAX_PATH] = "C:\\";
        if (_dos_getcurdir(3, dos + 3) == 0)
            m_previous_dos_directory = dos;
    }
    // The layer keeps a DOS current directory of its own.
    EXPECT_EQ(chdir(directory.c_str()), 0) << directory;
    EXPECT_EQ(_dos_chdir(dos_path_of(directory).c_str()), 0u) << directory;
    write_data_source(start.data_source, m_directory, &m_saved_settings);
    std::string command_line = start.command_line;
    if (start.program_start)
        start.program_start();
    m_started = start_runtime(start.build, GetModuleHandle(nullptr), 0, command_line.data(), &m_exit_status);
    if (m_started)
        run();
    return m_started && is_running();
}

bool FormDriver::is_running() const { return main_window && IsWindow(main_window); }

HWND FormDriver::form(const std::string& base_name) const
{
    FormSearch search{base_name};
    s_search = &search;
    EnumWindows(search_top, 0);
    s_search = nullptr;
    return search.found;
}

FormDriver& FormDriver::queue(std::string what, std::function<void()> run, std::function<bool()> ready)
{
    m_steps.push_back(Step{std::move(what), std::move(run), std::move(ready)});
    return *this;
}

FormDriver& FormDriver::then(std::function<void()> step, std::function<bool()> ready)
{
    return queue("a step of the test", std::move(step), std::move(ready));
}

FormDriver& FormDriver::click(const std::string& form_name, const std::string& object)
{
    return queue("click " + object + " on " + form_name,
                 [=, this] { click_at(center_of(screen_rect(form_name, object))); },
                 [=, this] { return has_area(screen_rect(form_name, object)); });
}

FormDriver& FormDriver::double_click(const std::string& form_name, const std::string& object)
{
    return queue("double-click " + object + " on " + form_name,
                 [=, this] {
                     POINT p = center_of(screen_rect(form_name, object));
                     click_at(p);
                     click_at(p);
                 },
                 [=, this] { return has_area(screen_rect(form_name, object)); });
}

FormDriver& FormDriver::click_item(const std::string& form_name, const std::string& object, int item)
{
    return queue("click item " + std::to_string(item) + " of " + object + " on " + form_name,
                 [=, this] { click_at(item_point(control_of(form(form_name), object), item)); },
                 [=, this] { return control_of(form(form_name), object) != 0; });
}

FormDriver& FormDriver::click_cell(const std::string& form_name, const std::string& object, int row, int column)
{
    return queue("click a cell of " + object + " on " + form_name,
                 [=, this] { click_at(cell_point(control_of(form(form_name), object), row, column)); },
                 [=, this] { return control_of(form(form_name), object) != 0; });
}

FormDriver& FormDriver::double_click_item(const std::string& form_name, const std::string& object, int item)
{
    return queue("double-click an item of " + object + " on " + form_name,
                 [=, this] {
                     POINT p = item_point(control_of(form(form_name), object), item);
                     click_at(p);
                     click_at(p);
                 },
                 [=, this] { return control_of(form(form_name), object) != 0; });
}

FormDriver& FormDriver::double_click_cell(const std::string& form_name, const std::string& object, int row,
                                          int column)
{
    return queue("double-click a cell of " + object + " on " + form_name,
                 [=, this] {
                     POINT p = cell_point(control_of(form(form_name), object), row, column);
                     click_at(p);
                     click_at(p);
                 },
                 [=, this] { return control_of(form(form_name), object) != 0; });
}

FormDriver& FormDriver::drag(const std::string& form_name, const std::string& object, const std::string& target_form,
                             const std::string& target_object)
{
    return queue("drag " + object + " onto " + target_object,
                 [=, this] {
                     drag_between(center_of(screen_rect(form_name, object)),
                                  center_of(screen_rect(target_form, target_object)));
                 },
                 [=, this] {
                     return has_area(screen_rect(form_name, object)) &&
                            has_area(screen_rect(target_form, target_object));
                 });
}

FormDriver& FormDriver::drag_item(const std::string& form_name, const std::string& object, int item,
                                  const std::string& target_form, const std::string& target_object)
{
    return queue("drag item " + std::to_string(item) + " of " + object + " onto " + target_object,
                 [=, this] {
                     drag_between(item_point(control_of(form(form_name), object), item),
                                  center_of(screen_rect(target_form, target_object)));
                 },
                 [=, this] {
                     return control_of(form(form_name), object) && has_area(screen_rect(target_form, target_object));
                 });
}

FormDriver& FormDriver::drag_cell(const std::string& form_name, const std::string& object, int row, int column,
                                  const std::string& target_form, const std::string& target_object)
{
    return queue("drag a cell of " + object + " onto " + target_object,
                 [=, this] {
                     drag_between(cell_point(control_of(form(form_name), object), row, column),
                                  center_of(screen_rect(target_form, target_object)));
                 },
                 [=, this] {
                     return control_of(form(form_name), object) && has_area(screen_rect(target_form, target_object));
                 });
}

FormDriver& FormDriver::type(const std::string& form_name, const std::string& object, const std::string& text)
{
    return queue("type into " + object + " on " + form_name,
                 [=, this] {
                     click_at(center_of(screen_rect(form_name, object)));
                     for (char c : text)
                         platform::inject_char(static_cast<BYTE>(c));
                 },
                 [=, this] { return has_area(screen_rect(form_name, object)); });
}

FormDriver& FormDriver::key(BYTE virtual_key, bool shift, bool ctrl)
{
    return queue("press a key", [=] {
        if (shift)
            platform::inject_key(VK_SHIFT, true);
        if (ctrl)
            platform::inject_key(VK_CONTROL, true);
        press(virtual_key);
        if (ctrl)
            platform::inject_key(VK_CONTROL, false);
        if (shift)
            platform::inject_key(VK_SHIFT, false);
    });
}

FormDriver& FormDriver::answer_message_box(int button)
{
    platform::queue_message_box_answer(button);
    return *this;
}

FormDriver& FormDriver::answer_file_dialog(const std::string& path)
{
    auto dialog_open = [] {
        HWND active = GetActiveWindow();
        return active && GetDlgItem(active, IDC_FILE_NAME) && GetDlgItem(active, IDC_FILE_LIST);
    };
    return queue(
        "answer the file dialog",
        [=] {
            HWND dialog = GetActiveWindow();
            if (path.empty()) {
                press(VK_ESCAPE);
                return;
            }
            RECT r{};
            GetWindowRect(GetDlgItem(dialog, IDC_FILE_NAME), &r);
            click_at(center_of(r));
            press(VK_HOME);
            platform::inject_key(VK_SHIFT, true);
            press(VK_END);
            platform::inject_key(VK_SHIFT, false);
            for (char c : path)
                platform::inject_char(static_cast<BYTE>(c));
            press(VK_RETURN);
        },
        dialog_open);
}

// A drag presses at one point and lets go at another, moving in steps. Each
// part is a step of its own, run once the program has taken the one before:
// the source reads where the mouse is while the drag goes on.
void FormDriver::drag_between(POINT from, POINT to)
{
    constexpr int moves = 6;
    std::vector<Step> parts;
    parts.push_back(Step{"press for a drag", [=] { press_alone_at(from); }, nullptr});
    // A hand's first move stays on the pressed object, which starts the
    // drag there, however far away the target lies.
    POINT nudge{static_cast<int16_t>(from.x + (to.x > from.x ? 1 : to.x < from.x ? -1 : 0)),
                static_cast<int16_t>(from.y + (to.y > from.y ? 1 : to.y < from.y ? -1 : 0))};
    parts.push_back(Step{"start a drag", [=] { mouse_to(nudge); }, nullptr});
    for (int i = 1; i <= moves; ++i) {
        POINT at{static_cast<int16_t>(from.x + (to.x - from.x) * i / moves),
                 static_cast<int16_t>(from.y + (to.y - from.y) * i / moves)};
        parts.push_back(Step{"move in a drag", [=] { mouse_to(at); }, nullptr});
    }
    parts.push_back(Step{"let go at the end of a drag", [] { mouse_button(false); }, nullptr});
    m_steps.insert(m_steps.begin(), parts.begin(), parts.end());
}

void CALLBACK FormDriver::tick(HWND, UINT, UINT, DWORD)
{
    if (!s_driver)
        return;
    s_driver->end_if_stuck();
    if (s_driver->may_step())
        s_driver->run_next_step();
}

// Inside the program's loops: a step runs as soon as the loop would wait,
// instead of at the next tick of the timer.
int FormDriver::drive_input()
{
    if (!s_driver)
        return -1;
    s_driver->end_if_stuck();
    if (s_driver->m_steps.empty())
        return -1;
    if (s_driver->may_step() && s_driver->run_next_step())
        return 0;
    // Not yet: the last step is too recent, the program is busy, or the step
    // waits for what it needs. Looked at again shortly.
    return static_cast<int>(step_interval_ms);
}

bool FormDriver::may_step() const
{
    auto since = std::chrono::steady_clock::now() - m_last_step_at;
    return !m_steps.empty() && since >= std::chrono::milliseconds(step_interval_ms) && is_idle();
}

// run() stops at its deadline whenever its own loop has control. Past the
// deadline and a grace the program must be held in a modal loop that no
// step ends (a message box or a modal popup the test gives no answer):
// nothing would ever return to the test, so the test fails here, saying
// what it waited for, and the program ends instead of hanging.
void FormDriver::end_if_stuck() const
{
    constexpr auto grace = std::chrono::seconds(2);
    if (std::chrono::steady_clock::now() < m_deadline + grace)
        return;
    char caption[256] = "";
    if (HWND active = GetActiveWindow())
        GetWindowText(active, caption, sizeof caption);
    std::string why = "the program waits in a modal loop that no step ends (active window \"" + std::string(caption) +
                      "\"); waiting for: " + (m_waiting_for.empty() ? "the queue to empty" : m_waiting_for) + " (" +
                      std::to_string(m_steps.size()) + " steps left)";
    ADD_FAILURE() << why;
    std::fprintf(stderr, "%s\n", why.c_str());
    std::fflush(stdout);
    std::_Exit(1);
}

bool FormDriver::run_next_step()
{
    Step& step = m_steps.front();
    m_waiting_for = step.what;
    if (step.ready && !step.ready())
        return false;
    // Taken off the queue before it runs: a step that waits in a modal loop
    // lets the next one run from inside that loop.
    Step taken = std::move(step);
    m_steps.pop_front();
    m_waiting_for.clear();
    m_last_step_at = std::chrono::steady_clock::now();
    taken.run();
    return true;
}

void FormDriver::run(int time_out_ms)
{
    platform::InputDriver outer_driver = platform::set_input_driver(drive_input);
    UINT timer = SetTimer(0, 0, step_interval_ms, tick);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_out_ms);
    m_deadline = deadline;
    int idle_rounds = 0;
    while (idle_rounds < 3) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not come to rest in time; waiting for: "
                          << (m_waiting_for.empty() ? "the queue to empty" : m_waiting_for) << " ("
                          << m_steps.size() << " steps left)";
            break;
        }
        if (!pump_once())
            break; // the program ended
        if (may_step())
            run_next_step();
        idle_rounds = m_steps.empty() && is_idle() ? idle_rounds + 1 : 0;
    }
    KillTimer(0, timer);
    platform::set_input_driver(outer_driver);
    m_deadline = std::chrono::steady_clock::time_point::max() - std::chrono::hours(1);
}

std::string FormDriver::value(const std::string& form_name, const std::string& object) const
{
    HWND window = form(form_name);
    int index = window ? find_object_by_name(window, api_object_name(object.c_str()), nullptr, nullptr) : -1;
    if (index < 0)
        return {};
    // Measured first: a list's or an edit box's value outgrows any fixed
    // buffer.
    std::string text(static_cast<size_t>(get_object_text_length(window, index)) + 1, '\0');
    get_object_text(window, index, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

int FormDriver::row_count(const std::string& form_name, const std::string& object) const
{
    HWND window = form(form_name);
    return window ? api_get_row_count(window, object.c_str()) : 0;
}

std::string FormDriver::caption(const std::string& form_name) const
{
    char text[256] = "";
    if (HWND window = form(form_name))
        GetWindowText(window, text, sizeof text);
    return text;
}

bool FormDriver::scroll_to_end(const std::string& form_name, const std::string& object, int bar) const
{
    HWND control = control_of(form(form_name), object);
    int low = 0, high = 0;
    if (!control || !IsWindowVisible(control))
        return false;
    GetScrollRange(control, bar, &low, &high);
    if (high <= low)
        return false;
    SendMessage(control, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(high, 0));
    return true;
}

bool FormDriver::shows_cell(const std::string& form_name, const std::string& object, int row, int column) const
{
    POINT p{};
    HWND table = control_of(form(form_name), object);
    return table && find_cell_point(table, row, column, &p);
}

bool FormDriver::is_visible(const std::string& form_name, const std::string& object) const
{
    HWND window = form(form_name);
    if (!window)
        return false;
    if (HWND control = control_of(window, object))
        return IsWindowVisible(control);
    FormObject record{};
    int index = find_object_by_name(window, object.c_str(), nullptr, nullptr);
    return index >= 0 && copy_form_object(window, index, &record) && !(record.flags & OBJECT_HIDDEN);
}

RECT FormDriver::screen_rect(const std::string& form_name, const std::string& object) const
{
    RECT r{};
    HWND window = form(form_name);
    if (!window)
        return r;
    if (HWND control = control_of(window, object)) {
        GetWindowRect(control, &r);
        return r;
    }
    FormObject record{};
    int index = find_object_by_name(window, object.c_str(), nullptr, nullptr);
    if (index < 0 || !copy_form_object(window, index, &record))
        return r;
    POINT top_left{record.rect.left, record.rect.top};
    POINT bottom_right{record.rect.right, record.rect.bottom};
    ClientToScreen(window, &top_left);
    ClientToScreen(window, &bottom_right);
    return RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

void FormDriver::capture(const std::string& form_name, const std::string& name) const
{
    const char* dir = std::getenv("ZENDREL_SCREENSHOT_DIR");
    HWND window = form(form_name);
    if (!dir || !window)
        return;
    MSG msg;
    while (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessage(&msg);
    platform::capture_window_png(window, (std::string(dir) + "/" + name).c_str());
}

} // namespace testing_support
