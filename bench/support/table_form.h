// A form window of a benchmark: a window of a class of its own with the form
// window's words, whose record holds one object (a Table over the whole
// window for TableForm). The object gets its control from show_object or
// show_table, so that a benchmark may fill the content and style first.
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

// A form window whose record holds one object of the kind, with its kind's
// style record; the object has no control until the benchmark gives it one.
struct ObjectForm {
    HGLOBAL record = 0;
    HWND form = 0;
    int index = -1;

    ObjectForm(ObjectKind kind, const char* object_name, int width, int height)
    {
        setenv("ZENDREL_DISPLAY", "headless", 0);
        create_runtime_heaps();
        read_screen_resolution();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.cbWndExtra = FORM_WINDOW_EXTRA_BYTES;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "BenchObjectForm";
        RegisterClass(&wc);
        record = new_form_record();
        index = append_form_object(&record, static_cast<WORD>(kind), object_name);
        init_object_properties(record, static_cast<WORD>(kind), static_cast<int16_t>(index));
        form = CreateWindow("BenchObjectForm", "Bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0,
                            GetModuleHandle(nullptr), nullptr);
        SetWindowWord(form, FORM_WORD_RECORD, record);
    }
    ~ObjectForm()
    {
        DestroyWindow(form);
        free_form_record(record);
        destroy_runtime_heaps();
    }
    ObjectForm(const ObjectForm&) = delete;
    ObjectForm& operator=(const ObjectForm&) = delete;

    // Gives the object its control over the rectangle; returns the control.
    HWND show_object(RECT rect)
    {
        LockedBlock<FormRecord> form_block(record);
        FormObject& object = form_objects(form_block.get())[index];
        object.rect = rect;
        object.control = create_object_control(object, form, object.rect, TRUE);
        return object.control;
    }
};

struct TableForm : ObjectForm {
    HWND table = 0;

    TableForm(const char* table_name, int width, int height)
        : ObjectForm(ObjectKind::Table, table_name, width, height)
    {
    }

    // Gives the Table its window over the whole form.
    void show_table()
    {
        RECT client;
        GetClientRect(form, &client);
        table = show_object(client);
    }
};

} // namespace bench_support
