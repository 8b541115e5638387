// The editor's frame in the test's own process on the headless display:
// started on a name, driven by commands, keys and messages, its message
// boxes answered through the layer's queue.
#pragma once

#include "compiler_strings.h"
#include "compiler_text.h"
#include "editor_resources.h"
#include "editor_start.h"
#include "editor_state.h"
#include "file_dialog.h"
#include "file_dialog_variant.h"
#include "system_library.h"

#include "support/dialog_input.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(change_drive_and_directory(m_dir.dos_file("").c_str()), 1);
        choose_codewell_file_dialog(GetModuleHandle(nullptr));
        platform::clear_message_box_answers();
        m_boxes_before = platform::shown_message_boxes().size();
    }
    void TearDown() override
    {
        if (IsWindow(m_frame)) {
            g_editor.is_modified = false;
            DestroyWindow(m_frame);
        }
        pump();
        platform::clear_message_box_answers();
    }

    // Starts the editor as the command line would name `name` ("" none).
    HWND start(const std::string& name = "")
    {
        HINSTANCE library = bind_system_library(GetModuleHandle(nullptr));
        EXPECT_NE(library, 0) << "the system library beside the tests";
        m_frame = start_editor(GetModuleHandle(nullptr), library, name.c_str(), SW_SHOWNORMAL);
        EXPECT_NE(m_frame, 0);
        pump();
        return m_frame;
    }
    // Runs what waits in the queue through the editor's loop; a WM_QUIT
    // is noted, not passed on.
    void pump()
    {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                m_has_quit = true;
                continue;
            }
            dispatch_editor_message(&msg);
        }
    }
    void command(UINT id, LPARAM lparam = 0)
    {
        SendMessage(m_frame, WM_COMMAND, id, lparam);
        pump();
    }
    // The command with the file dialogs it opens answered in turn: each
    // name is put into the box's name field and OK pressed; a box beyond
    // the names is cancelled.
    void command_typing(UINT id, std::vector<const char*> names)
    {
        static std::vector<const char*> s_names;
        s_names = std::move(names);
        UINT timer = SetTimer(0, 0, 5, [](HWND, UINT, UINT, DWORD) {
            HWND box = GetActiveWindow();
            if (!GetDlgItem(box, IDC_FILE_NAME) || !GetDlgItem(box, IDC_FILE_LIST))
                return;
            if (s_names.empty()) {
                SendMessage(box, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            SetDlgItemText(box, IDC_FILE_NAME, s_names.front());
            s_names.erase(s_names.begin());
            SendMessage(box, WM_COMMAND, IDOK, 0);
        });
        command(id);
        KillTimer(0, timer);
        EXPECT_TRUE(s_names.empty()) << "every name went to a box";
    }
    // Open with a ready file handle, as the program sends it itself.
    void open_ready(const std::string& name)
    {
        copy_text(g_editor.pending_name, sizeof g_editor.pending_name, m_dir.dos_file(name).c_str());
        command(IDM_OPEN, MAKELONG(_lopen(m_dir.dos_file(name).c_str(), OF_READ), 0xFFFF));
    }
    // Types into the source as a user would: the text replaces the selection.
    void type_into_source(const char* text)
    {
        SendMessage(g_editor.source, EM_REPLACESEL, 0, pointer_to_lparam(const_cast<char*>(text)));
        pump();
    }
    void answer(std::initializer_list<int> buttons)
    {
        for (int b : buttons)
            platform::queue_message_box_answer(b);
    }

    static std::string text_of(HWND window)
    {
        std::string text(static_cast<size_t>(GetWindowTextLength(window)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    std::string source_text() const { return text_of(g_editor.source); }
    // Whether the source holds exactly `expected`. GetWindowText counts its
    // buffer in a 16-bit word, so of a source of 65,535 characters it reads
    // all but the last; the length stands for that one.
    bool source_holds(const std::string& expected) const
    {
        std::string read = source_text();
        return static_cast<size_t>(GetWindowTextLength(g_editor.source)) == expected.size() &&
               read == expected.substr(0, read.size());
    }
    // A source of lines that leaves room for `room` more characters of the
    // 64 KB it holds, with the caret at its start.
    static std::string fill_source_leaving(size_t room)
    {
        std::string text;
        size_t size = 65535 - room;
        while (text.size() + 40 < size)
            text += std::string(38, '\'') + "\r\n";
        text += std::string(size - text.size(), 'x');
        SetWindowText(g_editor.source, text.c_str());
        SendMessage(g_editor.source, EM_SETSEL, 0, 0);
        return text;
    }
    std::string caption() const { return text_of(m_frame); }
    static std::string untitled_caption() { return "Zendrel Compiler - (untitled)"; }
    std::string titled_caption(const std::string& name) const
    {
        return "Zendrel Compiler - " + m_dir.dos_file(name);
    }
    // The boxes shown since the test began, oldest first.
    std::vector<platform::ShownMessageBox> boxes() const
    {
        const auto& all = platform::shown_message_boxes();
        return {all.begin() + static_cast<long>(m_boxes_before), all.end()};
    }
    std::vector<std::string> box_texts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : boxes())
            texts.push_back(b.text);
        return texts;
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        testing_support::write_file_bytes(m_dir.file(name), bytes);
    }
    std::string read(const std::string& name) const { return testing_support::read_file_bytes(m_dir.file(name)); }

    testing_support::TempDir m_dir;
    HWND m_frame = 0;
    bool m_has_quit = false;
    size_t m_boxes_before = 0;
};
