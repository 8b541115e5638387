// The built-in controls under load: adding strings to a sorted list box (in
// an order that makes every add search and insert), 1,000 and then the
// 32,767 a list holds at most, and typing 10,000 characters into a
// multi-line edit. Both report the time per item: an add that costs more in
// a longer list shows as a larger time per item of the long list.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int item_count = 10000;

HWND bench_parent()
{
    static HWND s_hwnd = [] {
        setenv("ZENDREL_DISPLAY", "headless", 0);
        return CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    }();
    return s_hwnd;
}

void BM_SortedListBoxAdd(benchmark::State& state)
{
    const int list_count = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    for (int i = 0; i < list_count; ++i)
        texts.push_back("Item " + std::to_string((i * 7919) % list_count));
    for (auto _ : state) {
        HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT, 0, 0, 200, 200,
                                 bench_parent(), 1, 0, nullptr);
        for (const std::string& text : texts)
            SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(text.c_str()));
        benchmark::DoNotOptimize(SendMessage(list, LB_GETCOUNT, 0, 0));
        DestroyWindow(list);
    }
    state.SetItemsProcessed(state.iterations() * list_count);
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * list_count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SortedListBoxAdd)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// Words and line breaks as a user types them, one WM_CHAR each, into an
// edit that wraps at its width.
void BM_MultiLineEditTyping(benchmark::State& state)
{
    std::string typed;
    while (typed.size() < item_count)
        typed += typed.size() % 60 == 59 ? '\r' : "the quick brown fox "[typed.size() % 20];
    for (auto _ : state) {
        HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                                 300, 200, bench_parent(), 2, 0, nullptr);
        SetFocus(edit);
        for (char c : typed)
            SendMessage(edit, WM_CHAR, static_cast<BYTE>(c), 1);
        benchmark::DoNotOptimize(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0));
        DestroyWindow(edit);
    }
    state.SetItemsProcessed(state.iterations() * item_count);
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * item_count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MultiLineEditTyping)->Unit(benchmark::kMillisecond);

} // namespace
