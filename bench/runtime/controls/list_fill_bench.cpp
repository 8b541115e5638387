// Filling a List Box object item by item, as a script's AddLine loop or a
// native handler's api_add_item loop does: after each item the object's
// text is read back from its control, so the work grows with the square of
// the items. Reported as a ratio to the same work done straight on a plain
// list box (LB_ADDSTRING, then every item read back with LB_GETTEXTLEN and
// LB_GETTEXT into one buffer and appended to one text), timed in the same
// run (counter x_listbox; 2.0 is twice as slow).
#include "native_api.h"
#include "support/table_form.h"

#include "win/controls.h"
#include "win/modules.h"
#include "win/user.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int ITEMS = 1500;
constexpr RECT LIST_RECT{10, 10, 210, 310};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string item_text(int item) { return "customer " + std::to_string(100000 + item); }

// A form window whose List Box object has its control.
struct ListForm : bench_support::ObjectForm {
    ListForm()
        : ObjectForm(ObjectKind::ListBox, "Customers", 400, 400)
    {
        show_object(LIST_RECT);
    }

    void fill()
    {
        api_clear(form, "Customers");
        for (int item = 0; item < ITEMS; ++item)
            api_add_item(form, "Customers", item_text(item).c_str());
    }
};

// The peer: the same items and read-backs on a plain list box.
void fill_plain_list(HWND list)
{
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::string text;
    char buffer[256];
    LPARAM buffer_pointer = pointer_to_lparam(buffer);
    for (int item = 0; item < ITEMS; ++item) {
        std::string added = item_text(item);
        SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(added.c_str()));
        text.clear();
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= LRESULT{sizeof buffer})
                continue;
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), buffer_pointer);
            text.append(buffer);
            if (i + 1 < count)
                text += "\r\n";
        }
        benchmark::DoNotOptimize(text.data());
    }
}

} // namespace

// Each iteration fills the object once, then the plain list once, so that
// both see the same load of the machine.
static void BM_ListBoxFillItemByItem(benchmark::State& state)
{
    ListForm bench;
    HWND plain = CreateWindow("LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 220, 10, 170, 300, bench.form,
                              0, GetModuleHandle(nullptr), nullptr);
    double filling = 0;
    double peer = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bench.fill();
        filling += seconds_since(start);
        start = std::chrono::steady_clock::now();
        fill_plain_list(plain);
        peer += seconds_since(start);
    }
    state.counters["items"] = ITEMS;
    state.counters["x_listbox"] = peer > 0 ? filling / peer : 0;
}
BENCHMARK(BM_ListBoxFillItemByItem)->Unit(benchmark::kMillisecond);
