// Helpers for tests of form records: the runtime's heaps for the length of a
// test, and small builders of objects and their blocks.
#pragma once

#include "form_record.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/drag_records.h"
#include "shell/shell.h"
#include "win/modules.h"
#include "win/user.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

inline LRESULT CALLBACK stand_in_main_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// A plain window standing in for the runtime's hidden main window, set as
// main_window: form windows hide it, and the last one destroys it.
inline HWND open_stand_in_main_window()
{
    static const bool is_registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = stand_in_main_window_proc;
        wc.lpszClassName = "StandInMainWindow";
        return RegisterClass(&wc) != 0;
    }();
    if (!is_registered)
        return 0;
    main_window = CreateWindow("StandInMainWindow", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                               GetModuleHandle(nullptr), nullptr);
    return main_window;
}

// Destroys the form windows a test left open, and the main window: while
// the start form's window stands, the next test's start form is refused.
inline void close_form_windows()
{
    static std::vector<HWND> s_forms;
    s_forms.clear();
    EnumWindows(
        [](HWND window, LPARAM) -> BOOL {
            if (is_form_window(window))
                s_forms.push_back(window);
            return TRUE;
        },
        0);
    for (HWND window : s_forms)
        if (IsWindow(window))
            DestroyWindow(window);
    if (main_window && IsWindow(main_window))
        DestroyWindow(main_window);
    main_window = 0;
}

class FormTest : public testing::Test {
protected:
    void SetUp() override
    {
        create_runtime_heaps();
        m_zoom_enabled = zoom_enabled;
    }
    // The windows go before the heaps they live in; the zoom switch that a
    // test turned off is on again for the next one.
    void TearDown() override
    {
        close_form_windows();
        destroy_runtime_heaps();
        zoom_enabled = m_zoom_enabled;
    }

private:
    WORD m_zoom_enabled = 1;
};

// Form files at the resolution of the default screen, 96 dpi.
class FormFileTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        screen_dpi_x = screen_dpi_y = 96;
    }

    std::vector<BYTE> write(HGLOBAL record)
    {
        ByteWriter out;
        std::string error;
        EXPECT_TRUE(write_form_image(record, out, &error)) << error;
        return out.bytes();
    }

    HGLOBAL read(const std::vector<BYTE>& image)
    {
        FormReadResult result = read_form_image(image, "TEST.ZNL");
        EXPECT_NE(result.record, 0) << result.error;
        return result.record;
    }
};

inline WORD kind_code(ObjectKind kind) { return static_cast<WORD>(kind); }

// Appends an object and returns its index; fails the test when it cannot.
inline int add_object(HGLOBAL* record, ObjectKind kind, const char* name = nullptr)
{
    int index = append_form_object(record, kind_code(kind), name);
    EXPECT_GE(index, 0);
    return index;
}

// A movable global block holding the bytes.
inline HGLOBAL block_of(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size));
    if (auto* p = GlobalLock(block)) {
        std::memcpy(p, bytes, size);
        GlobalUnlock(block);
    }
    return block;
}

inline HGLOBAL text_block(const std::string& text) { return block_of(text.c_str(), text.size() + 1); }

// A group member list: a count word followed by the ids.
inline HGLOBAL member_list(const std::vector<WORD>& ids)
{
    std::vector<WORD> words{static_cast<WORD>(ids.size())};
    words.insert(words.end(), ids.begin(), ids.end());
    return block_of(words.data(), words.size() * 2);
}

// The object entry at an index of a record, copied out.
inline FormObject object_at(HGLOBAL record, int index)
{
    LockedBlock<FormRecord> form(record);
    return form_objects(form.get())[index];
}

inline void set_object(HGLOBAL record, int index, const FormObject& object)
{
    LockedBlock<FormRecord> form(record);
    form_objects(form.get())[index] = object;
}

// The ids of the record's objects in array order.
inline std::vector<WORD> object_ids(HGLOBAL record)
{
    LockedBlock<FormRecord> form(record);
    std::vector<WORD> ids;
    for (int i = 0; i < form->object_count; ++i)
        ids.push_back(form_objects(form.get())[i].id);
    return ids;
}

inline WORD last_id(HGLOBAL record)
{
    LockedBlock<FormRecord> form(record);
    return form->last_id;
}
