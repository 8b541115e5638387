// The editor's search on a 60 KB source, each against the same work done by
// hand on the same edit control in the same run:
// - Change All of 1,000 occurrences against 1,000 EM_SETSEL and
//   EM_REPLACESEL sent by the benchmark (counter x_replacesel);
// - Find Next of a word that only the last line holds against a walk over
//   the lines with EM_GETLINE (counter x_getline).
// A ratio near 1 means the editor adds no work of its own that grows with
// the text.
#include "editor_state.h"
#include "search.h"
#include "support/bench_files.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int occurrence_count = 1000;

// 1,000 lines of 64 characters (62 and CR LF), each with one "needle", and a last line
// with the only "omega".
std::string source_text()
{
    std::string text;
    for (int i = 0; i < occurrence_count; ++i)
        text += "    call something(" + std::to_string(10000 + i) + ") ' a needle in the haystack of it all\r\n";
    return text + "    the last line holds omega\r\n";
}

// The editor's state over a bare source control, as if a Replace box were
// open (no focus moves, no boxes of its own).
struct Editor {
    Editor()
    {
        frame = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 600, 400, 0, 0, 0, nullptr);
        g_editor = EditorState{};
        g_editor.frame = frame;
        g_editor.source = CreateWindow("EDIT", "", WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0,
                                       600, 380, frame, 401, 0, nullptr);
        g_editor.status = CreateWindow("EDIT", "", WS_CHILD, 0, 380, 600, 20, frame, 999, 0, nullptr);
        SendMessage(g_editor.source, EM_LIMITTEXT, 0, 0);
        g_editor.search_box = frame;
    }
    ~Editor()
    {
        DestroyWindow(frame);
        g_editor = EditorState{};
    }
    void reset(const std::string& text)
    {
        SetWindowText(g_editor.source, text.c_str());
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 0));
    }
    HWND frame;
};

} // namespace

static void BM_ChangeAll1000In60KB(benchmark::State& state)
{
    std::string text = source_text();
    std::vector<int> positions;
    for (size_t at = text.find("needle"); at != std::string::npos; at = text.find("needle", at + 1))
        positions.push_back(static_cast<int>(at));
    Editor editor;
    std::strcpy(g_editor.search_text, "needle");
    std::strcpy(g_editor.replace_text, "pin");
    double changing = 0, by_hand = 0;
    for (auto _ : state) {
        editor.reset(text);
        auto start = std::chrono::steady_clock::now();
        bool is_complete = false;
        int count = replace_all(&is_complete);
        changing += bench_support::seconds_since(start);
        if (!is_complete || count != occurrence_count) {
            state.SkipWithError("not every occurrence was replaced");
            break;
        }
        editor.reset(text);
        start = std::chrono::steady_clock::now();
        // Each replacement is three characters shorter than the word.
        for (size_t i = 0; i < positions.size(); ++i) {
            int at = positions[i] - 3 * static_cast<int>(i);
            SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(at, at + 6));
            SendMessage(g_editor.source, EM_REPLACESEL, 0, pointer_to_lparam(g_editor.replace_text));
        }
        by_hand += bench_support::seconds_since(start);
    }
    state.counters["x_replacesel"] = by_hand > 0 ? changing / by_hand : 0;
}
BENCHMARK(BM_ChangeAll1000In60KB)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_FindNextOnTheLastLineOf60KB(benchmark::State& state)
{
    std::string text = source_text();
    Editor editor;
    editor.reset(text);
    std::strcpy(g_editor.search_text, "omega");
    static char s_line[0x10000];
    double finding = 0, walking = 0;
    for (auto _ : state) {
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(0, 0));
        auto start = std::chrono::steady_clock::now();
        bool is_found = find_text(true);
        finding += bench_support::seconds_since(start);
        if (!is_found) {
            state.SkipWithError("the word was not found");
            break;
        }
        start = std::chrono::steady_clock::now();
        int lines = static_cast<int>(SendMessage(g_editor.source, EM_GETLINECOUNT, 0, 0));
        size_t read = 0;
        for (int line = 0; line < lines; ++line) {
            WORD size = 0xFFFF;
            std::memcpy(s_line, &size, sizeof size);
            read += static_cast<size_t>(SendMessage(g_editor.source, EM_GETLINE, static_cast<WPARAM>(line),
                                                    pointer_to_lparam(s_line)));
        }
        benchmark::DoNotOptimize(read);
        walking += bench_support::seconds_since(start);
    }
    state.counters["x_getline"] = walking > 0 ? finding / walking : 0;
}
BENCHMARK(BM_FindNextOnTheLastLineOf60KB)->Unit(benchmark::kMillisecond)->Iterations(20);
