// A form window of a benchmark: a window of a class of its own with the form
// window's words, whose record holds one Table object over the whole window.
// The table gets its window from show_table, so that a benchmark may fill
// the content and style first.
#pragma once

#include "controls/controls.h"
#include "controls/table_store.h"
#include "form_record.h"
#include "form_window_words.h"
#include "forms/forms.h"

#include "win/modules.h"
#include "win/user.h"

#include <cstdlib>

namespace bench_support {

struct TableForm {
    HGLOBAL record = 0;
    HWND form = 0;
    HWND table = 0;
    int index = -1;

    TableForm(const char* table_name, int width, int height)
    {
        setenv("ZENDREL_DISPLAY", "headless", 0);
        create_runtime_heaps();
        read_screen_resolution();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.cbWndExtra = FORM_WINDOW_EXTRA_BYTES;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "BenchTableForm";
        RegisterClass(&wc);
        record = new_form_record();
        index = append_form_object(&record, static_cast<WORD>(ObjectKind::Table), table_name);
        init_table_style(record, index);
        form = CreateWindow("BenchTableForm", "Bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0,
                            GetModuleHandle(nullptr), nullptr);
        SetWindowWord(form, FORM_WORD_RECORD, record);
    }
    ~TableForm()
    {
        DestroyWindow(form);
        free_form_record(record);
        destroy_runtime_heaps();
    }
    TableForm(const TableForm&) = delete;
    TableForm& operator=(const TableForm&) = delete;

    // Gives the Table its window over the whole form.
    void show_table()
    {
        LockedBlock<FormRecord> form_block(record);
        FormObject& object = form_objects(form_block.get())[index];
        RECT client;
        GetClientRect(form, &client);
        object.rect = client;
        object.control = create_object_control(object, form, object.rect, TRUE);
        table = object.control;
    }
};

} // namespace bench_support
