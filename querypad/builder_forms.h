// The builder's forms: the base names that the dispatcher knows, in the
// order it compares them (the first match wins), each with its handler.
// Every other list of the forms (the enumeration, the windows each handler
// keeps) derives from this one.
#pragma once

#include <cstddef>

//  X(enumerator,        base name,   handler)
#define FOR_EACH_BUILDER_FORM(X)                                    \
    X(MainMenu,          "querypad", handle_main_menu)              \
    X(TableSelection,    "sqltasel", handle_table_selection)        \
    X(TableList,         "sqltabns", handle_table_list)             \
    X(TableInformation,  "sqltinfo", handle_table_information)      \
    X(QueryWindow,       "sqlquer",  handle_query_window)           \
    X(JoinLink,          "sqlcjoin", handle_join_link)              \
    X(ReportColumn,      "sqlcol",   handle_report_column)          \
    X(ReportLabel,       "sqllab",   handle_report_label)           \
    X(ReportHeader,      "sqlhead",  handle_report_header)          \
    X(AggregateFunction, "sqlagf",   handle_aggregate_function)     \
    X(SubQuery,          "sqlsquer", handle_sub_query)              \
    X(JoinAssistant,     "sqlhjoin", handle_join_assistant)         \
    X(JoinOperator,      "sqljoin",  handle_join_operator)          \
    X(ConditionEditor,   "sqlbool",  handle_condition_editor)       \
    X(ResultWindow,      "sqlresu",  handle_result_window)          \
    X(ReportLayout,      "sqlrep",   handle_report_layout)          \
    X(PageSetup,         "sqlpage",  handle_page_setup)             \
    X(ReportAggregates,  "sqlagre",  handle_report_aggregates)      \
    X(ModifyMenu,        "sqlmodif", handle_modify_menu_form)       \
    X(CreateTable,       "sqlcreat", handle_create_table_form)      \
    X(InsertValues,      "sqlinval", handle_insert_form)            \
    X(DropView,          "sqldview", handle_drop_view_form)         \
    X(DropTable,         "sqldtabl", handle_drop_table_form)        \
    X(SortOrder,         "sqlorder", handle_sort_order)             \
    X(Update,            "sqlupdat", handle_update_form)            \
    X(Delete,            "sqldelet", handle_delete_form)

enum class BuilderForm {
#define X(enumerator, name, handler) enumerator,
    FOR_EACH_BUILDER_FORM(X)
#undef X
};

inline constexpr size_t BUILDER_FORM_COUNT = 0
#define X(enumerator, name, handler) +1
    FOR_EACH_BUILDER_FORM(X)
#undef X
    ;
