// Data panels against doing their work by hand, both timed in the same run,
// on a SQLite table of 10,000 rows of five text columns made by the sqlite3
// tool:
//   - BM_PanelRequest: PanelRequest of a panel of one line of five Edit
//     Boxes (the whole table fetched, its first row shown) against
//     execute_sql of the same statement into a Table object. Counter
//     x_execute_sql: the request's time over the statement's.
//   - BM_PanelPaging: PanelNext through every page of a panel of ten lines
//     of five Edit Boxes against reading the same cells from the row table
//     (table_get_cell) and setting them into the same Edit Boxes. Counter
//     x_direct: the time of a page over the direct one's.
//   - BM_PanelApply: PanelApplyChanges of 1,000 edited rows (their UPDATE
//     statements, one by one in autocommit) against the sqlite3 tool
//     running the same 1,000 statements from a file. Counter x_sqlite3: the
//     apply's time over the tool's.
#include "data/panels.h"

#include "controls/controls.h"
#include "shell/shell.h"
#include "support/bench_files.h"
#include "support/spawn.h"

#include "win/user.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int ROWS = 10000;
constexpr int COLUMNS = 5;
constexpr int PAGE_LINES = 10;
constexpr int CHANGED_ROWS = 1000;

LRESULT CALLBACK bench_main_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The database, a form of `lines` lines of Edit Boxes "p.c1.1" ... with a
// Table "Peer", and session 1 connected to the database.
struct PanelBench {
    std::string dir = bench_support::host_temp_file(("zendrel-bench-panels-" + std::to_string(getpid())).c_str());
    std::string database = dir + "/rows.db";
    HWND form = 0;
    int session = 0;

    explicit PanelBench(int lines)
    {
        std::filesystem::create_directories(dir);
        setenv("ZENDREL_DISPLAY", "headless", 0);
        setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
        std::string sql = "CREATE TABLE t(c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT);"
                          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                          std::to_string(ROWS) +
                          ") INSERT INTO t SELECT 'a' || k, 'customer ' || k, k % 97, 'city ' || (k % 50),"
                          " 'note of row ' || k FROM n;";
        if (!bench_support::spawn_and_wait({"sqlite3", database, sql}))
            return;
        create_runtime_heaps();
        read_screen_resolution();
        WNDCLASS wc{};
        wc.lpfnWndProc = bench_main_window_proc;
        wc.lpszClassName = "BenchPanelMain";
        RegisterClass(&wc);
        main_window = CreateWindow("BenchPanelMain", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                                   GetModuleHandle(nullptr), nullptr);
        std::string file = bench_support::dos_path_of(dir + "/PANEL.ZNL");
        if (!save_form(lines, file))
            return;
        form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        std::string path = bench_support::dos_path_of(database);
        const char* const texts[4] = {"SQLITE", "", "", path.c_str()};
        char block[znlsql::connect_block_bytes];
        build_connect_block(texts, block);
        session = form ? open_session(form, 0, block) : 0;
    }
    ~PanelBench()
    {
        if (form)
            DestroyWindow(form);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    bool save_form(int lines, std::string file) const
    {
        HGLOBAL record = new_form_record();
        add_object_record(&record, static_cast<WORD>(ObjectKind::MenuItem), "Main", nullptr, {0, 0}, {0, 0}, 0, 0, 0);
        for (int line = 1; line <= lines; ++line) {
            for (int c = 1; c <= COLUMNS; ++c) {
                std::string name = "p.c" + std::to_string(c) + "." + std::to_string(line);
                POINT top_left{10 + 110 * (c - 1), 10 + 24 * line};
                POINT bottom_right{top_left.x + 100, top_left.y + 20};
                add_object_record(&record, static_cast<WORD>(ObjectKind::EditBox), name.c_str(), nullptr, top_left,
                                  bottom_right, 0, 0, 0);
            }
        }
        add_object_record(&record, static_cast<WORD>(ObjectKind::Table), "Peer", nullptr, {600, 10}, {1000, 400}, 0,
                          0, 0);
        int saved = save_form_file(record, file.data());
        free_form_record(record);
        return saved == 1;
    }

    int index_of(const std::string& name) const { return find_object_by_name(form, name.c_str(), nullptr, nullptr); }
};

// The statement that the apply sends for a row whose second column was
// edited, the tool's with another text.
std::string update_statement(int row, const std::string& text)
{
    std::string k = std::to_string(row);
    return "update t set  c1 = 'a" + k + "',c2 = '" + text + "',c3 = '" + std::to_string(row % 97) + "',c4 = 'city " +
           std::to_string(row % 50) + "',c5 = 'note of row " + k + "' where c1 = 'a" + k + "'";
}

// The panel "p" over the table, every row fetched; 0 when there is none.
DWORD fetched_panel(const PanelBench& bench)
{
    DWORD panel = bench.session ? panel_access(bench.form, 1, "p", bench.session, "c1", "t") : 0;
    return panel && panel_request(panel) == ROWS ? panel : 0;
}

} // namespace

static void BM_PanelRequest(benchmark::State& state)
{
    PanelBench bench(1);
    DWORD panel = bench.session ? panel_access(bench.form, 1, "p", bench.session, "c1", "t") : 0;
    if (!panel) {
        state.SkipWithError("no panel over the sqlite3 tool's database");
        return;
    }
    panel_build_request(panel);
    std::string statement = object_text(bench.form, find_panel_by_handle(panel)->request_object);
    double request_seconds = 0;
    double peer_seconds = 0;
    LONG rows = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        rows = panel_request(panel);
        request_seconds += bench_support::seconds_since(start);
        start = std::chrono::steady_clock::now();
        execute_sql(bench.form, bench.session, "Peer", statement.c_str(), PANEL_ROW_LIMIT);
        peer_seconds += bench_support::seconds_since(start);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peer_rows"] = api_get_row_count(bench.form, "Peer");
    state.counters["x_execute_sql"] = peer_seconds > 0 ? request_seconds / peer_seconds : 0;
    panel_free(panel);
}
BENCHMARK(BM_PanelRequest)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_PanelPaging(benchmark::State& state)
{
    PanelBench bench(PAGE_LINES);
    DWORD panel = fetched_panel(bench);
    if (!panel) {
        state.SkipWithError("no panel over the sqlite3 tool's database");
        return;
    }
    HWND form = bench.form;
    int row_table = object_index_of(form, find_panel_by_handle(panel)->row_table);
    std::vector<int> boxes;
    for (int line = 1; line <= PAGE_LINES; ++line)
        for (int c = 1; c <= COLUMNS; ++c)
            boxes.push_back(bench.index_of("p.c" + std::to_string(c) + "." + std::to_string(line)));
    const int pages = ROWS / PAGE_LINES;
    double panel_seconds = 0;
    double direct_seconds = 0;
    for (auto _ : state) {
        panel_first(panel);
        auto start = std::chrono::steady_clock::now();
        for (int page = 1; page < pages; ++page)
            panel_next(panel);
        panel_seconds += bench_support::seconds_since(start);
        start = std::chrono::steady_clock::now();
        for (int page = 1; page < pages; ++page) {
            for (int line = 0; line < PAGE_LINES; ++line) {
                for (int c = 0; c < COLUMNS; ++c) {
                    HGLOBAL cell = table_get_cell(form, row_table, page * PAGE_LINES + line + 1, c + 1, TRUE);
                    assign_object_value(form, boxes[line * COLUMNS + c], cell ? cell : new_text_block(""),
                                        VALUE_TEXT, FALSE);
                }
            }
        }
        direct_seconds += bench_support::seconds_since(start);
    }
    state.counters["pages"] = pages - 1;
    state.counters["last_top_row"] = find_panel_by_handle(panel)->top_row;
    state.counters["x_direct"] = direct_seconds > 0 ? panel_seconds / direct_seconds : 0;
    panel_free(panel);
}
BENCHMARK(BM_PanelPaging)->Unit(benchmark::kMillisecond)->Iterations(1);


static void BM_PanelApply(benchmark::State& state)
{
    PanelBench bench(PAGE_LINES);
    DWORD panel = fetched_panel(bench);
    if (!panel) {
        state.SkipWithError("no panel over the sqlite3 tool's database");
        return;
    }
    HWND form = bench.form;
    // The changes wait for the apply (option 2) while the pages move.
    panel_set_options(panel, 2);
    std::string file = bench.dir + "/updates.sql";
    double apply_seconds = 0;
    double tool_seconds = 0;
    int round = 0;
    for (auto _ : state) {
        panel_first(panel);
        std::string statements;
        for (int row = 1; row <= CHANGED_ROWS; ++row) {
            int line = (row - 1) % PAGE_LINES + 1;
            std::string text = "changed " + std::to_string(round) + " " + std::to_string(row);
            int index = bench.index_of("p.c2." + std::to_string(line));
            assign_object_value(form, index, new_text_block(text), VALUE_TEXT, FALSE);
            FormObject object{};
            copy_form_object(form, index, &object);
            note_bound_object_changed(1, form, object.id, 0);
            statements += update_statement(row, "tool " + text) + ";\n";
            if (line == PAGE_LINES)
                panel_next(panel);
        }
        auto start = std::chrono::steady_clock::now();
        panel_apply(panel, 0);
        apply_seconds += bench_support::seconds_since(start);
        if (std::FILE* out = std::fopen(file.c_str(), "w")) {
            std::fputs(statements.c_str(), out);
            std::fclose(out);
        }
        start = std::chrono::steady_clock::now();
        bench_support::spawn_and_wait({"sqlite3", bench.database, ".read " + file});
        tool_seconds += bench_support::seconds_since(start);
        ++round;
    }
    state.counters["last_error"] = panel_last_error(panel);
    state.counters["x_sqlite3"] = tool_seconds > 0 ? apply_seconds / tool_seconds : 0;
    panel_free(panel);
}
BENCHMARK(BM_PanelApply)->Unit(benchmark::kMillisecond)->Iterations(3);
