// QUERYPAD started from its run file without a data source, its query
// window open from the main menu, and the means to lay a query into the
// window's objects as the slots, joins and result grid leave them: slots
// with their grids (row 0 the names, rows 1 and 2 conditions, row 4 the
// type codes), "curjoins" rows and result columns.
#pragma once

#include "join_links.h"
#include "object_text.h"
#include "querypad/query_window_start.h"
#include "select_generator.h"

#include "native_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

using Lines = std::vector<std::string>;

// SQL type codes as the column catalog gives them.
constexpr const char* INTEGER_CODE = "4";
constexpr const char* VARCHAR_CODE = "12";

struct GridColumn {
    const char* name;
    const char* type_code;
};

class SelectLines : public testing::Test {
protected:
    void SetUp() override
    {
        query = open_query_window(driver);
        ASSERT_NE(query, 0);
    }
    void TearDown() override
    {
        forget_data_source_profile();
        set_native_dispatcher(nullptr);
    }

public:
    // A profile of the dialect for session kind 1.
    void use_dialect(const char* dialect) { ASSERT_EQ(load_test_profile(driver.directory(), dialect), 1); }

    void fill_slot(int slot, const char* table, const char* synonym, const std::vector<GridColumn>& columns)
    {
        std::string n = std::to_string(slot), grid = "table" + n;
        set_object_text(query, ("titre" + n).c_str(), table);
        set_object_text(query, ("syn" + n).c_str(), synonym);
        for (const GridColumn& column : columns)
            api_add_column(query, grid.c_str(), column.name);
        for (int row = 1; row <= 4; ++row)
            api_add_item(query, grid.c_str(), "");
        for (size_t k = 0; k < columns.size(); ++k)
            api_set_value(query, grid.c_str(), columns[k].type_code, 4, static_cast<int16_t>(k + 1));
    }
    // The condition cell of the slot's column (from 1) in row 1 or 2.
    void condition(int slot, int row, int column, const char* text)
    {
        api_set_value(query, ("table" + std::to_string(slot)).c_str(), text, static_cast<int16_t>(row),
                      static_cast<int16_t>(column));
    }
    // A result column: its expression, header, sort mark and compute rows.
    void result_column(const std::string& expression, const std::string& header = "", const std::string& sort = "",
                       const Lines& computes = {})
    {
        int16_t column = static_cast<int16_t>(api_get_column_count(query, "resultable") + 1);
        api_add_column(query, "resultable", "");
        int16_t rows = static_cast<int16_t>(3 + computes.size());
        while (api_get_row_count(query, "resultable") < rows)
            api_add_item(query, "resultable", "");
        api_set_value(query, "resultable", expression.c_str(), 1, column);
        api_set_value(query, "resultable", header.c_str(), 2, column);
        api_set_value(query, "resultable", sort.c_str(), 3, column);
        for (size_t k = 0; k < computes.size(); ++k)
            api_set_value(query, "resultable", computes[k].c_str(), static_cast<int16_t>(4 + k), column);
    }

    // The request editor's lines.
    Lines request() const
    {
        Lines lines;
        std::string text = object_text(query, "sqlrequest");
        size_t start = 0;
        while (!text.empty()) {
            size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 2;
        }
        return lines;
    }
    Lines generated()
    {
        generate_select_request(query);
        return request();
    }

    FormDriver driver;
    HWND query = 0;
};

} // namespace testing_support
