// The parser's block stacks (IF, WHILE, DO, FOR, SELECT, their EXIT lists),
// labels with their pending jumps, the identifier stack of calls and array
// references, and the statement actions that use them.
#pragma once

#include "pcode.h"

#include <cstdint>
#include <string>
#include <vector>

struct BlocksState {
    std::vector<int> if_stack;
    std::vector<int> while_stack;
    struct Do { int number; int jump; int top; };
    std::vector<Do> do_stack;
    std::vector<int> exit_do;   // pairs: jump, DO number
    struct For { int number; int jump; int32_t step; std::string variable; int compare; };
    std::vector<For> for_stack;
    std::vector<int> exit_for;  // pairs: jump, FOR number
    struct Select { int number; int type; int jump; };
    std::vector<Select> select_stack;
    struct Label { std::string name; int index; std::vector<int> pending; };
    std::vector<Label> labels;
    struct Identifier { std::string name; int counter; int kind; };
    std::vector<Identifier> identifiers;
    int do_number = 0, for_number = 0, select_number = 0;
    int32_t pending_step = 1;
    bool select_first_case = true;
    std::string assign_target;
};

extern BlocksState g_blocks;

void reset_blocks();
// The closing words of the blocks still open, recorded after a syntax error.
void report_open_blocks();
void report_undefined_labels();

void begin_if();
void else_part();
void end_if();
void begin_while();
void while_condition(int while_line);
void end_while();
void begin_do();
void end_do_until(int until_line);
void do_until_condition(int until_line);
void end_do_loop();
void exit_do();
void exit_for();
void for_variable(const char* name);
void for_limit(const char* name);
void for_step_literal(int sign, int32_t value);
void for_step_constant(int sign, const char* name);
void for_begin_loop(int for_line);
void for_next(const char* name);
void goto_label(const char* name);
void define_label(const char* name);
void select_begin();
void case_begin();
void case_else();
void case_item_selector();
void case_item_plain();
void case_item_relation(OperatorCode op);
void case_item_range_low();
void case_item_range_high();
void case_item_join();
void case_items_end(int case_line);
void select_end();
void declare_constant(const char* name);
void end_constant();
void begin_assignment(const char* name);
void finish_assignment(const char* name);

// Identifier stack of calls and array references.
int push_identifier(const char* name);
int pop_identifier(std::string* name);
int top_identifier_flag();
void open_arguments();
void after_argument();
void close_arguments();
const char* top_identifier_name();
void finish_operand_call();
