/*
 * Emits the p-code of block statements, labels, constants, assignments and argument lists in one
 * pass, as the parser reaches each part. A jump whose target lies ahead is emitted with a
 * placeholder, remembered in g_blocks and patched when its block ends or its label is defined.
 * Blocks nest, so their stacks are closed from the top. FOR, DO and SELECT also take a number,
 * which ties waiting jumps and temporary variables to the right block. For calls and array
 * references, the identifier stack keeps the name from open_arguments until it is popped.
 */
#include "parser_blocks.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "emitter.h"
#include "procedures.h"
#include "symbols.h"
#include "types.h"

#include <cstdio>
#include <cstring>

BlocksState g_blocks;

namespace {

constexpr int if_capacity = 19;
// Counted in loops, while the stack holds two entries for each: the loop's top and its test jump.
constexpr int while_capacity = 9;
constexpr int do_capacity = 20;
constexpr int for_capacity = 20;
// The exit lists hold pairs of jump and loop number. A list of 96 entries still takes one more
// pair and one of 98 is refused, so 49 exits can wait at a time.
constexpr int exit_list_capacity = 97;
// Shared by the SELECTs and all their clauses, since each CASE with a test keeps an entry until
// END SELECT.
constexpr int select_capacity = 98;

BlocksState& b() { return g_blocks; }

void overflow() { record_compile_error(CompilerString::StackOverflow, ""); }

// Sets the target of a jump emitted earlier; an index for which there is no instruction is passed
// over.
void patch(int jump, int target)
{
    if (Instruction* in = instruction_at(jump))
        in->operand = static_cast<uint16_t>(target);
}

// Emits a jump target that is also a stop in the line table. Places that must not be a stop emit
// the LABEL without mark_last.
int emit_label()
{
    emit_op(Opcode::LABEL, 0);
    mark_last();
    return last_instruction_index();
}

int emit_jump(Opcode op, int target)
{
    emit_op(op, target);
    mark_last();
    return last_instruction_index();
}

// A debug build stops again once a test has let its body run: the test
// itself is no stop, and the stop before it shows the test's own line,
// which runs next whether the body is entered or not, so the body's first
// statement needs a stop of its own. A release build gets no extra code.
void emit_body_stop()
{
    if (g_emitter.has_line_table)
        emit_label();
}

// The test's jump stands on the line of its statement, whose stop shows it
// before the test is made, where it took the line of the token read after
// the condition: the body's first line, though the body may be skipped.
int emit_test_jump(int statement_line)
{
    int jump = emit_jump(Opcode::JUMP_IF_FALSE, 0);
    set_lines_from(jump, statement_line);
    return jump;
}

// In a debug build EXIT FOR and EXIT DO jump past the stop of the loop's
// end, which shows the line after the loop when the test ends it: the jump
// then shows that line itself, and no stop at the NEXT or LOOP line comes
// between (finish_line_table gives a jump to an unmarked LABEL the line of
// the stop that follows it).
int exit_target(int end)
{
    if (!g_emitter.has_line_table)
        return end;
    emit_op(Opcode::LABEL, 0);
    return last_instruction_index();
}

// Names of temporaries begin with a digit, as in 1Lim, and the lexer begins names with a letter
// only, so they cannot meet a name from the source.
std::string numbered_name(const char* format, int number)
{
    char name[32];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

bool ends_with_letter_or_digit(const std::string& name)
{
    if (name.empty())
        return false;
    char last = name.back();
    return is_ansi_letter(last) || (last >= '0' && last <= '9');
}

bool check_label_name(const char* name)
{
    // This refuses a type mark at the end, and a final underscore as well.
    if (!ends_with_letter_or_digit(name)) {
        record_compile_error(CompilerString::InvalidLabel, name);
        record_compile_error(CompilerString::IdentifierEndsWithTypeMark, name);
        return false;
    }
    return true;
}

// The pointer leads into the labels vector and holds only until a label is added.
BlocksState::Label* find_label(const char* name)
{
    for (auto& l : b().labels)
        if (names_equal(l.name.c_str(), name))
            return &l;
    return nullptr;
}

// Sets the target of the exits that belong to one loop and removes their pairs; exits of outer
// loops stay. With the list 12, 1, 20, 2, 25, 1 and number 1, jumps 12 and 25 are patched and 20,
// 2 remains. After an erase the index stands still, because the next pair has moved into its
// place.
void patch_exits(std::vector<int>& list, int number, int target)
{
    for (size_t i = 0; i + 1 < list.size();) {
        if (list[i + 1] == number) {
            patch(list[i], target);
            list.erase(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(i) + 2);
        } else {
            i += 2;
        }
    }
}

bool has_exits(const std::vector<int>& list, int number)
{
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i + 1] == number)
            return true;
    return false;
}

// The name carries the type mark of the selector's type: a string selector of SELECT number 3 is
// kept in 3Sel$. Other types get no mark.
std::string selector_name(const BlocksState::Select& s)
{
    std::string name = numbered_name("%dSel", s.number);
    if (s.type == kind_string)
        name += "$";
    else if (s.type == kind_real)
        name += "#";
    else if (s.type == kind_integer)
        name += "%";
    return name;
}

// Clause entries have type -1 and lie above the entry of their SELECT, so the first entry from the
// top with a real type is the innermost selector.
void push_selector()
{
    for (auto it = b().select_stack.rbegin(); it != b().select_stack.rend(); ++it)
        if (it->type >= 0) {
            emit_variable_access(selector_name(*it).c_str(), VariableAccess::Push, true);
            return;
        }
}

int current_select_number()
{
    return b().select_stack.empty() ? 0 : b().select_stack.back().number;
}

}  // namespace

void reset_blocks() { g_blocks = BlocksState{}; }

// Records one error for each kind of block left open, however many of that kind there are.
void report_open_blocks()
{
    auto& s = b();
    if (!s.if_stack.empty())
        record_compile_error(CompilerString::Expecting, "END IF");
    if (!s.while_stack.empty())
        record_compile_error(CompilerString::Expecting, "WEND");
    if (!s.for_stack.empty())
        record_compile_error(CompilerString::Expecting, "NEXT");
    if (!s.do_stack.empty())
        record_compile_error(CompilerString::Expecting, "LOOP");
    if (!s.select_stack.empty())
        record_compile_error(CompilerString::Expecting, "END SELECT");
    if (procedure_body_open())
        record_compile_error(CompilerString::Expecting, "END SUB or FUNCTION");
}

void report_undefined_labels()
{
    for (auto& l : b().labels)
        if (!l.pending.empty()) {
            record_compile_error(CompilerString::UndefinedLabel, l.name.c_str());
            // Emptied so that a further call does not report the same label again.
            l.pending.clear();
        }
}

// IF

void begin_if()
{
    if (static_cast<int>(b().if_stack.size()) >= if_capacity)
        return overflow();
    b().if_stack.push_back(emit_jump(Opcode::JUMP_IF_FALSE, 0));
    emit_body_stop();
}

// The jump over the ELSE part has to be emitted before the label, or the first part would run on
// into it. With the test at 10 and this jump at 15, the label is 16: the test goes to 16, and 15
// takes the test's place on the stack to wait for END IF.
void else_part()
{
    auto& s = b().if_stack;
    if (s.empty())
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    int pending = s.back();
    s.back() = emit_jump(Opcode::JUMP, 0);
    patch(pending, emit_label());
}

void end_if()
{
    auto& s = b().if_stack;
    if (s.empty())
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    // The top entry is the test's jump, or the jump over the ELSE part if there was one; both lead
    // here.
    patch(s.back(), emit_label());
    s.pop_back();
}

// WHILE

void begin_while()
{
    if (static_cast<int>(b().while_stack.size()) >= while_capacity * 2)
        return overflow();
    // The top of the loop lies before the condition, so that the condition is evaluated again on
    // each round.
    emit_op(Opcode::LABEL, 0);
    b().while_stack.push_back(last_instruction_index());
}

void while_condition(int while_line)
{
    if (static_cast<int>(b().while_stack.size()) >= while_capacity * 2 + 1)
        return overflow();
    b().while_stack.push_back(emit_test_jump(while_line));
    emit_body_stop();
}

void end_while()
{
    auto& s = b().while_stack;
    if (s.size() < 2)
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    int jump = s.back();
    // The loop's top was pushed by begin_while and the test jump above it by while_condition.
    int top = s[s.size() - 2];
    s.resize(s.size() - 2);
    emit_jump(Opcode::JUMP, top);
    patch(jump, emit_label());
}

// DO

void begin_do()
{
    if (static_cast<int>(b().do_stack.size()) >= do_capacity)
        return overflow();
    emit_op(Opcode::LABEL, 0);
    // The jump stays -1 until do_until_condition supplies one. The number is never reused within a
    // compilation, so exits of loops already closed cannot be confused with this one.
    b().do_stack.push_back({++b().do_number, -1, last_instruction_index()});
}

void end_do_until(int until_line)
{
    auto& s = b().do_stack;
    if (s.empty())
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    auto d = s.back();
    s.pop_back();
    // Jumping back on false repeats the body until the condition holds, so the test needs no Not
    // here.
    set_lines_from(emit_jump(Opcode::JUMP_IF_FALSE, d.top), until_line);
    // A debug build stops when the loop goes round again, before the
    // body's first statement, and when it ends, before the statement after
    // it; EXIT DO jumps past that stop.
    if (g_emitter.has_line_table)
        mark_statement(d.top);
    emit_body_stop();
    if (has_exits(b().exit_do, d.number)) {
        emit_op(Opcode::LABEL, 0);
        patch_exits(b().exit_do, d.number, last_instruction_index());
    }
}

void do_until_condition(int until_line)
{
    auto& s = b().do_stack;
    if (s.empty())
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    // The test can only jump on false, so the condition is negated: the loop is left as soon as it
    // is true.
    emit_plain_operator(OperatorCode::Not);
    s.back().jump = emit_test_jump(until_line);
    emit_body_stop();
}

void end_do_loop()
{
    auto& s = b().do_stack;
    if (s.empty())
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    auto d = s.back();
    s.pop_back();
    emit_op(Opcode::JUMP, d.top);
    int end = emit_label();
    // When the test stands at the loop's head, its jump comes here; in a debug build the EXIT DO
    // jumps go one LABEL further.
    patch(d.jump, end);
    if (has_exits(b().exit_do, d.number))
        patch_exits(b().exit_do, d.number, exit_target(end));
}

void exit_do()
{
    if (b().do_stack.empty())
        return;
    if (static_cast<int>(b().exit_do.size()) > exit_list_capacity)
        return overflow();
    // The target is filled in when the loop with the number pushed below ends. The top of do_stack
    // is the innermost loop, which is the one to leave.
    b().exit_do.push_back(emit_jump(Opcode::JUMP, 0));
    b().exit_do.push_back(b().do_stack.back().number);
}

void exit_for()
{
    if (b().for_stack.empty())
        return;
    if (static_cast<int>(b().exit_for.size()) > exit_list_capacity)
        return overflow();
    b().exit_for.push_back(emit_jump(Opcode::JUMP, 0));
    b().exit_for.push_back(b().for_stack.back().number);
}

// FOR

void for_variable(const char*)
{
    set_expression_type(kind_integer, -1);
}

void for_limit(const char* name)
{
    int type = name_type(name);
    if (type != kind_long && type != kind_real && type != kind_integer && type != kind_byte)
        record_compile_error(CompilerString::ForIdentifierNotInteger, name);
    // The start value is on the run-time stack. It goes into the variable and is pushed again at
    // once, so that it lies under the limit, whose code comes next, when the two are compared.
    emit_variable_access(name, VariableAccess::Store, true);
    emit_variable_access(name, VariableAccess::Push, true);
    b().pending_step = 1;
    b().assign_target = name;
}

// A sign of 0 means minus; anything else leaves the value positive.
void for_step_literal(int sign, int32_t value) { b().pending_step = sign ? value : -value; }

void for_step_constant(int sign, const char* name)
{
    set_bound_sign(sign);
    set_bound_constant(name);
    b().pending_step = bound_value();
}

void for_begin_loop(int for_line)
{
    auto& s = b();
    if (static_cast<int>(s.for_stack.size()) >= for_capacity)
        return overflow();
    // A step of 0 is taken as 1. The step must be known at compile time, because its sign selects
    // the comparison below.
    int32_t step = s.pending_step == 0 ? 1 : s.pending_step;
    int number = ++s.for_number;
    std::string limit = numbered_name("%dLim", number);
    // The limit is evaluated once and kept in a temporary, so changes the body makes to its
    // variables do not move it.
    emit_variable_access(limit.c_str(), VariableAccess::Store, true);
    // Step 1 needs no temporary, since for_next uses the increment instruction for it; both places
    // must test for the same value.
    if (step != 1) {
        emit_plain_long_constant(step);
        emit_variable_access(numbered_name("%dStp", number).c_str(), VariableAccess::Store, true);
    }
    emit_variable_access(limit.c_str(), VariableAccess::Push, true);
    emit_plain_operator(step < 0 ? OperatorCode::GreaterEqual : OperatorCode::LessEqual);
    // for_next jumps back to the comparison itself and not to the pushes before it, so both ways
    // in must leave the variable and then the limit on the run-time stack.
    int compare = last_instruction_index();
    int jump = emit_jump(Opcode::JUMP_IF_FALSE, 0);
    // The comparison and the test stand on the FOR line: the stop before
    // the test shows it, on entry and after each jump back from NEXT.
    set_lines_from(compare, for_line);
    emit_body_stop();
    s.for_stack.push_back({number, jump, step, s.assign_target, compare});
    reset_expression_type();
}

void for_next(const char* name)
{
    auto& s = b().for_stack;
    if (s.empty())
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    auto f = s.back();
    s.pop_back();
    // After the errors the loop is still closed with its own variable, so the jumps and the block
    // stack stay consistent.
    if (!names_equal(f.variable.c_str(), name)) {
        record_compile_error(CompilerString::InvalidUseOfIdentifier, name);
        record_compile_error(CompilerString::Expecting, f.variable.c_str());
    }
    const char* v = f.variable.c_str();
    if (f.step == 1) {
        emit_increment(v);
    } else {
        emit_variable_access(numbered_name("%dStp", f.number).c_str(), VariableAccess::Push, true);
        emit_variable_access(v, VariableAccess::Push, true);
        emit_plain_operator(OperatorCode::Add);
        emit_variable_access(v, VariableAccess::Store, true);
    }
    // These two pushes put the operands in the order the comparison at f.compare expects.
    emit_variable_access(v, VariableAccess::Push, true);
    emit_variable_access(numbered_name("%dLim", f.number).c_str(), VariableAccess::Push, true);
    emit_jump(Opcode::JUMP, f.compare);
    int end = emit_label();
    patch(f.jump, end);
    if (has_exits(b().exit_for, f.number))
        patch_exits(b().exit_for, f.number, exit_target(end));
    reset_expression_type();
}

// GOTO and labels

void goto_label(const char* name)
{
    if (!check_label_name(name))
        return;
    int kind = symbol_kind(g_compile.symbols, name);
    if (kind && kind != kind_label) {
        record_compile_error(CompilerString::InvalidLabel, name);
        report_symbol_misuse(name, kind);
        return;
    }
    BlocksState::Label* l = find_label(name);
    // The label lies behind, so its index is known and the jump is complete at once.
    if (l && l->pending.empty() && l->index > 0) {
        emit_jump(Opcode::JUMP, l->index);
        return;
    }
    if (!l) {
        // A label met first in a GOTO is kept in this list only. It enters the symbol table when
        // it is defined.
        b().labels.push_back({name, 0, {}});
        l = &b().labels.back();
    }
    l->pending.push_back(emit_jump(Opcode::JUMP, 0));
}

void define_label(const char* name)
{
    if (!check_label_name(name))
        return;
    BlocksState::Label* l = find_label(name);
    int kind = symbol_kind(g_compile.symbols, name);
    // A label that so far was only the target of GOTOs has no symbol yet and passes. Any other use
    // of the name is an error, with a message of its own for a label defined twice.
    if (kind && !(kind == kind_label && l && !l->pending.empty())) {
        if (kind == kind_label && l && l->pending.empty()) {
            record_compile_error(CompilerString::LabelAlreadyDefined, name);
            return;
        }
        record_compile_error(CompilerString::InvalidLabel, name);
        report_symbol_misuse(name, kind);
        return;
    }
    int index = emit_label();
    if (!l) {
        b().labels.push_back({name, index, {}});
        enter_symbol(name, kind_label, 0, 0);
        return;
    }
    if (!l->pending.empty()) {
        // All the GOTOs that came before the definition are completed together; emptying the list
        // afterwards marks the label as defined.
        for (int jump : l->pending)
            patch(jump, index);
        l->pending.clear();
        l->index = index;
        if (!kind)
            enter_symbol(name, kind_label, 0, 0);
        return;
    }
    record_compile_error(CompilerString::LabelAlreadyDefined, name);
}

// SELECT CASE

void select_begin()
{
    auto& s = b();
    if (static_cast<int>(s.select_stack.size()) >= select_capacity)
        return overflow();
    // The value of the selector is on the run-time stack; it is stored in a temporary so that each
    // CASE item can push it afresh. The entry keeps its type, which selector_name needs to form
    // the same name again.
    BlocksState::Select sel{++s.select_number, g_types.expression_type, -1};
    s.select_stack.push_back(sel);
    emit_variable_access(selector_name(sel).c_str(), VariableAccess::Store, true);
    s.select_first_case = true;
}

namespace {

void end_previous_clause()
{
    auto& s = b();
    // Before the first CASE there is no clause to close.
    if (s.select_first_case) {
        s.select_first_case = false;
        return;
    }
    int n = current_select_number();
    // The clause's entry holds its conditional jump; the end jump joins it.
    auto& clause = s.select_stack.back();
    int conditional = clause.jump;
    // The end jump has no stop: the stop of the clause's last statement
    // already shows where it goes (its stop took the next CASE line, which
    // does not run when a clause before CASE ELSE was taken).
    emit_op(Opcode::JUMP, -n);
    // The clause's entry now waits with its end jump in place of the conditional one. With a test
    // at 20, an end jump at 27 and the label at 28, the test goes to 28, and 27 waits for END
    // SELECT.
    clause.jump = last_instruction_index();
    clause.type = -1;
    patch(conditional, emit_label());
}

}  // namespace

void case_begin()
{
    end_previous_clause();
    reset_expression_type();
}

void case_else() { end_previous_clause(); }

// Each item leaves one truth value made from its own copy of the selector, so the selector has to
// be pushed before the item's value.
void case_item_selector() { push_selector(); }

void case_item_plain()
{
    emit_plain_operator(OperatorCode::Equal);
}

void case_item_relation(OperatorCode op) { emit_plain_operator(op); }

// A range is two comparisons: the first uses up the selector, which is pushed again for the upper
// bound. For CASE 5 TO 8 and a selector of 6, 6 >= 5 and 6 <= 8 are joined by And.
void case_item_range_low()
{
    emit_plain_operator(OperatorCode::GreaterEqual);
    push_selector();
}

void case_item_range_high()
{
    emit_plain_operator(OperatorCode::LessEqual);
    emit_plain_operator(OperatorCode::And);
}

// Called after each item beyond the first, when two truth values are on the run-time stack: for
// CASE 1, 5 TO 8 the results of both items become one.
void case_item_join() { emit_plain_operator(OperatorCode::Or); }

// The test is read with the first token of the clause's body; it belongs
// to the CASE line, which the stop before it shows.
void case_items_end(int case_line)
{
    auto& s = b();
    if (static_cast<int>(s.select_stack.size()) >= select_capacity)
        return overflow();
    int n = current_select_number();
    emit_op(Opcode::JUMP_IF_FALSE, -n);
    mark_last();
    set_lines_from(last_instruction_index(), case_line);
    // Type -1 tells this clause entry from that of a SELECT. The jump's operand -n holds the
    // SELECT's number until the target is known.
    s.select_stack.push_back({n, -1, last_instruction_index()});
    emit_body_stop();
    reset_expression_type();
}

void select_end()
{
    auto& s = b().select_stack;
    int n = current_select_number();
    int end = emit_label();
    // Clause entries lie above their SELECT's own entry. Each holds an end jump, or the test of
    // the last clause when no CASE ELSE followed; those still carrying -n now lead to the end.
    while (!s.empty() && s.back().type == -1) {
        if (Instruction* in = instruction_at(s.back().jump))
            if (static_cast<int16_t>(in->operand) == -n)
                in->operand = static_cast<uint16_t>(end);
        s.pop_back();
    }
    if (!s.empty())
        s.pop_back();
    // The flag is shared by all levels. Left set by an inner SELECT without a CASE, it would keep
    // the next CASE of the outer one from closing its clause.
    b().select_first_case = false;
}

// CONST

void declare_constant(const char* name)
{
    if (int kind = symbol_kind(g_compile.symbols, name)) {
        report_symbol_misuse_as(name, kind, CompilerString::QuotedDoubleDefinition);
        // Without a pending name, the value that follows is not linked to the symbol that already
        // exists.
        g_emitter.pending_const[0] = 0;
        set_expression_type(-1, -1);
        return;
    }
    int type = suffix_type(name);
    // The symbol points at the present end of the module data, where the constant's value is about
    // to be added, so nothing else may be added before it. A string's size is not known yet and
    // stands as -1.
    enter_symbol(name, kind_const, g_emitter.module_data_size,
               type == kind_string ? -1 : type_size(type));
    copy_text(g_emitter.pending_const, sizeof g_emitter.pending_const, name);
    reset_expression_type();
    check_named_operand_type(type, -1, CompilerString::ConstOperand, name);
}

void end_constant()
{
    g_emitter.pending_const[0] = 0;
    reset_expression_type();
}

// Assignment

void begin_assignment(const char* name)
{
    // Set before the right side is parsed, so that its operands are measured against the type of
    // the target.
    set_expression_type(name_type(name), name_record_type(name));
}

void finish_assignment(const char* name) { emit_variable_access(name, VariableAccess::Store, false); }

// Identifier stack

int push_identifier(const char* name)
{
    // The kind is kept with the name, so later steps of the same call or reference need no second
    // lookup.
    int kind = symbol_kind(g_compile.symbols, name);
    b().identifiers.push_back({name, 0, kind});
    return kind;
}

int pop_identifier(std::string* name)
{
    auto& s = b().identifiers;
    if (s.empty()) {
        record_compile_error(CompilerString::InternalStackOverflow, "");
        return 0;
    }
    int kind = s.back().kind;
    if (name)
        *name = s.back().name;
    s.pop_back();
    return kind;
}

int top_identifier_flag() { return b().identifiers.empty() ? 0 : b().identifiers.back().counter; }

void open_arguments()
{
    // next_token copied this name when it read the "(", and the next "(" overwrites it; the
    // identifier stack keeps a copy for nested calls.
    const char* name = g_compile.lexer.current_name;
    int kind = push_identifier(name);
    if (current_parameter(name))
        kind = kind_empty;
    switch (kind) {
    case kind_sub: case kind_command: case kind_extern_sub:
        begin_sub_call(name);
        break;
    case kind_function: case kind_builtin: case kind_extern_function:
        // SIZEOF needs to know where its argument's code begins and which string was pushed last,
        // so both are noted before any of the argument is emitted.
        if (kind == kind_builtin && names_equal(name, "SIZEOF")) {
            g_emitter.sizeof_mode = true;
            g_emitter.sizeof_start = last_instruction_index() + 1;
            g_emitter.sizeof_string_at = -1;
        }
        begin_function_call(name);
        break;
    case kind_array:
        begin_array_reference();
        break;
    case kind_empty:
        begin_function_call(name);
        break;
    default:
        report_symbol_misuse(name, kind);
        // Kind -1 marks a name already reported: its arguments are neither counted nor indexed,
        // and finish_operand_call emits nothing for it.
        b().identifiers.back().kind = -1;
    }
}

// Called after each argument. For an array the counter, from 1 up, is the number of the dimension
// just indexed; for a call the argument is added to the count kept with the procedures.
void after_argument()
{
    auto& s = b().identifiers;
    if (s.empty())
        return;
    auto& top = s.back();
    ++top.counter;
    if (top.kind == kind_array)
        emit_dimension_index(top.name.c_str(), top.counter);
    else if (top.kind != -1)
        count_argument();
}

// The entry stays on the stack, because finish_operand_call still needs its name and kind.
void close_arguments()
{
    auto& s = b().identifiers;
    if (s.empty())
        return (void)record_compile_error(CompilerString::InternalStackOverflow, "");
    if (s.back().kind == kind_array)
        end_array_reference(s.back().name.c_str(), s.back().counter);
}

// The pointer leads into the stack's entry and holds only until the stack changes.
const char* top_identifier_name()
{
    return b().identifiers.empty() ? "" : b().identifiers.back().name.c_str();
}

// Completes a name with arguments used as a value: an array element is pushed, a call is emitted.
// The name is copied out, since popping destroys the entry that held it.
void finish_operand_call()
{
    std::string name;
    int kind = pop_identifier(&name);
    if (kind == kind_array)
        emit_element_access(name.c_str(), VariableAccess::Push);
    else if (kind != -1)
        end_operand_call();
}
