// The tests of made object records and laid-out forms: records are saved as
// form files and read back through the form-source printer, whose lines
// the tests look up by object and field.
#pragma once

#include "data/data_access.h"
#include "data/field_forms.h"
#include "form_source.h"
#include "forms/forms.h"
#include "object_styles.h"
#include "runtime/forms/form_fixture.h"
#include "shell/shell.h"
#include "support/temp_dir.h"

#include "win/dialogs.h"
#include "win/gdi.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace records_test {

// One object of a printed source: its kind, id and name, and the values of
// each field line ("rect", "style.text_color", ...). Fields whose bytes are
// all zero are not printed, so they read as "".
struct PrintedObject {
    std::string kind;
    int id = 0;
    std::string name;
    std::map<std::string, std::string> fields;

    std::string operator[](const std::string& key) const
    {
        auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
    }
};

inline std::vector<PrintedObject> parse_objects(const std::string& source)
{
    std::vector<PrintedObject> objects;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("object ", 0) == 0) {
            PrintedObject object;
            std::istringstream words(line.substr(7));
            words >> object.kind >> object.id;
            std::string rest;
            std::getline(words, rest);
            size_t open = rest.find('"');
            object.name = rest.substr(open + 1, rest.rfind('"') - open - 1);
            objects.push_back(object);
        } else if (!objects.empty() && !line.empty()) {
            size_t blank = line.find(' ');
            objects.back().fields[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
        }
    }
    return objects;
}

inline std::string rect_text(int left, int top, int right, int bottom)
{
    return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom);
}

// Character widths of a font on the screen, as the layouts measure them.
struct CharacterWidths {
    int digit, separator, wide, broad, height;
};

inline CharacterWidths widths_of(HFONT font)
{
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    auto width = [&](const char* c) { return static_cast<int>(LOWORD(GetTextExtent(dc, c, 1))); };
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    CharacterWidths widths{width("9"), width(&date_separator), width("W"), width("X"), metrics.tmHeight};
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return widths;
}

class ObjectRecordTest : public testing::Test {
protected:
    void SetUp() override
    {
        create_runtime_heaps();
        screen_dpi_x = screen_dpi_y = 96;
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
        record = new_form_record();
        ASSERT_NE(record, 0);
    }
    void TearDown() override
    {
        if (record)
            free_form_record(record);
        free_field_list();
        if (main_window && IsWindow(main_window))
            DestroyWindow(main_window);
        destroy_runtime_heaps();
    }

    // The record saved as a form file and printed back, by object.
    std::vector<PrintedObject> saved_objects(HGLOBAL saved)
    {
        std::string file = dir.dos_file("SAVED.ZNL");
        char name[128] = {};
        file.copy(name, sizeof name - 1);
        EXPECT_EQ(save_form_file(saved, name), 1);
        return printed_file(file);
    }

    std::vector<PrintedObject> printed_file(const std::string& dos_name)
    {
        HGLOBAL loaded = load_form_file(dos_name.c_str());
        EXPECT_NE(loaded, 0) << dos_name;
        if (!loaded)
            return {};
        std::string source = print_form_source(loaded);
        free_form_record(loaded);
        return parse_objects(source);
    }

    static const PrintedObject* named(const std::vector<PrintedObject>& objects, const std::string& name)
    {
        for (const PrintedObject& object : objects) {
            if (object.name == name)
                return &object;
        }
        ADD_FAILURE() << "no object " << name;
        static const PrintedObject none;
        return &none;
    }

    HGLOBAL record = 0;
    testing_support::TempDir dir;
};

} // namespace records_test
