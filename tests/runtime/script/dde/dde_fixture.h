// The DDE client's tests: a start form window (which makes the hidden parent
// of the conversations) with two Edit Boxes, a Picture/Text Box and a Table, the
// test servers started as programs of their own, and a spreadsheet on disk.
#pragma once

#include "controls/controls.h"
#include "native_api.h"
#include "script/dde_parts.h"
#include "script/script.h"
#include "shell/shell.h"

#include "runtime/forms/form_fixture.h"
#include "server_process.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"
#include "win/atoms.h"
#include "win/dde.h"
#include "win/profile.h"
#include "win/user.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class DdeTest : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        // The boxes, beeps and answers of an earlier test of this process
        // are not this test's.
        platform::clear_message_box_answers();
        platform::clear_message_box_log();
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
        HGLOBAL record = new_form_record();
        first_cell = add_object(&record, ObjectKind::EditBox, "Cell");
        second_cell = add_object(&record, ObjectKind::EditBox, "Second");
        picture = add_object(&record, ObjectKind::PictureTextBox, "Picture");
        table = add_object(&record, ObjectKind::Table, "Grid");
        init_object_properties(record, kind_code(ObjectKind::Table), static_cast<int16_t>(table));
        for (int index : {first_cell, second_cell, picture, table}) {
            FormObject object = object_at(record, index);
            auto top = static_cast<int16_t>(10 + 40 * index);
            object.rect = RECT{10, top, 400, static_cast<int16_t>(top + 30)};
            set_object(record, index, object);
        }
        char name[128] = {};
        std::strcpy(name, dir.dos_file("LINKS.ZNL").c_str());
        ASSERT_EQ(save_form_file(record, name), 1);
        free_form_record(record);
        form = create_form_window(main_window, name, FORM_OPEN_START);
        ASSERT_NE(form, 0);
        ASSERT_NE(dde_system_window(), 0) << "the start form makes the hidden parent";
        std::ofstream(dir.file("sales.xls")) << "north\t10\r\nsouth\t20\r\n";
        sheet_path = dir.dos_file("sales.xls");
    }

    void TearDown() override
    {
        if (IsWindow(form))
            DestroyWindow(form);
        servers.clear();
        FormFileTest::TearDown();
    }

    // Starts a server with the options and a record file of its own.
    void start(const std::string& program, std::vector<std::string> options = {})
    {
        options.push_back("/record:" + record_path());
        servers.push_back(std::make_unique<dde_testing::ServerProcess>(program, options));
        ASSERT_TRUE(servers.back()->is_ready());
    }
    std::string record_path() const { return dir.file("record" + std::to_string(servers.size()) + ".txt"); }
    // The lines the first server received.
    std::vector<std::string> record() const { return dde_testing::record_lines(dir.file("record0.txt")); }

    HWND initiate(const char* application, const std::string& topic)
    {
        char buffer[256] = {};
        std::strncpy(buffer, topic.c_str(), sizeof buffer - 1);
        return dde_initiate(application, buffer);
    }

    // The spreadsheet opened through the System topic: its conversation.
    HWND open_sheet()
    {
        HWND system = initiate("Excel", "System");
        EXPECT_NE(system, 0);
        EXPECT_EQ(dde_execute(system, ("[OPEN(\"" + sheet_path + "\",0)]").c_str()), 1);
        EXPECT_EQ(dde_terminate_and_destroy(system), 1);
        HWND sheet = initiate("Excel", sheet_path);
        EXPECT_NE(sheet, 0);
        return sheet;
    }

    // The spreadsheet opened at the server, without a conversation on it.
    void open_document_at_server() { dde_terminate_and_destroy(open_sheet()); }

    void set_value(int index, const char* text) { assign_object_value(form, index, new_text_block(text), VALUE_TEXT, FALSE); }

    std::string value_of(const char* name)
    {
        char text[256] = {};
        api_get_whole_value(form, name, text);
        return text;
    }

    // Runs the program's messages for a while, so that posted answers and
    // updates arrive.
    static void pump(DWORD milliseconds)
    {
        DWORD until = GetTickCount() + milliseconds;
        MSG msg;
        while (GetTickCount() < until) {
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Pumps until the condition holds or the time is up.
    template <typename Condition>
    static bool pump_until(Condition condition, DWORD milliseconds = 10000)
    {
        DWORD until = GetTickCount() + milliseconds;
        while (!condition() && GetTickCount() < until)
            pump(10);
        return condition();
    }

    static void set_timeout_seconds(const char* seconds)
    {
        WritePrivateProfileString("DDE", "Timeout", seconds, "ZENDREL.INI");
    }

    testing_support::TempDir dir;
    HWND form = 0;
    int first_cell = -1, second_cell = -1, picture = -1, table = -1;
    std::string sheet_path;
    std::vector<std::unique_ptr<dde_testing::ServerProcess>> servers;
};
