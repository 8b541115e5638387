// The handlers of the builder's forms, one per form, each with the
// arguments its form needs of the dispatcher's call: the form window, the id
// of the object whose action runs and, where the form tells events apart,
// the event code and the action's texts (the first text of a drop is the
// name of the object dropped onto).
//
// The dispatcher's table (builder_forms.h) names these functions; the
// program links their bodies from the handler files of querypad/, and a test
// may link stand-ins of its own in their place.
#pragma once

#include "win/types.h"

#include <cstdint>

using WindowIdHandler = void(HWND window, int16_t id);
using EventHandler = void(HWND window, int16_t id, WORD event);
using FirstTextHandler = void(HWND window, int16_t id, WORD event, const char* first);
using BothTextsHandler = void(HWND window, int16_t id, WORD event, const char* first, const char* second);

WindowIdHandler handle_main_menu;
BothTextsHandler handle_table_selection;
BothTextsHandler handle_table_list;
WindowIdHandler handle_table_information;
BothTextsHandler handle_query_window;
EventHandler handle_join_link;
WindowIdHandler handle_report_column;
WindowIdHandler handle_report_label;
WindowIdHandler handle_report_header;
WindowIdHandler handle_aggregate_function;
BothTextsHandler handle_sub_query;
BothTextsHandler handle_join_assistant;
WindowIdHandler handle_join_operator;
EventHandler handle_condition_editor;
WindowIdHandler handle_result_window;
FirstTextHandler handle_report_layout;
WindowIdHandler handle_page_setup;
FirstTextHandler handle_report_aggregates;
BothTextsHandler handle_modify_menu_form;
BothTextsHandler handle_create_table_form;
BothTextsHandler handle_insert_form;
BothTextsHandler handle_drop_view_form;
BothTextsHandler handle_drop_table_form;
FirstTextHandler handle_sort_order;
BothTextsHandler handle_update_form;
BothTextsHandler handle_delete_form;
