/* The statement grammar of the script language. Each reduction runs its
   action in the emitter, the procedure machinery or the type machinery; the
   parse tables are generated from this file at build time. Mid-rule actions
   that must run before the next token is read (the &H radix, the include
   item) sit in states whose only action is the reduction, so the parser
   takes it without reading ahead. */
%code requires {
#include "parser_value.h"
}
%code {
#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_text.h"
#include "emitter.h"
#include "lexer.h"
#include "parser_blocks.h"
#include "procedures.h"
#include "source_reader.h"
#include "types.h"

#include <cstring>
#include <string>

#define YYMAXDEPTH 200
#define YYINITDEPTH 200

static int script_lex();
static void script_error(const char* message);

static void set_type_spec(ParserValue& v, int type, int length, const char* name)
{
    v.type = type;
    v.length = length;
    copy_text(v.text, sizeof v.text, name ? name : "");
}

static std::string s_popped;

static int pop_name()
{
    return pop_identifier(&s_popped);
}
}

%define api.prefix {script_}
%define api.token.prefix {TK_}
%define api.value.type {ParserValue}

%token AS_DOT 258 AS 259 CALL 260 CASE 261 DECLARE 262 DIM 263 DO 264 ELSE 265
%token ELSEIF 266 END 267 ENDIF 268 ENDSELECT 269 EXIT 270 FOR 271 FUNCTION 272
%token GOTO 273 GO 274 IF 275 IS 276 LOOP 277 NEXT 278 REM 279 SELECT 280
%token SHARED 281 STEP 282 STOP 283 SUB 284 THEN 285 TO 286 UNTIL 287 WEND 288
%token WHILE 289 TYPE 290 IDENTIFIER 291 INT_CONST 292 REAL_CONST 293
%token STRING_CONST 294 INTEGER 295 REAL 296 STRING 297 PLUS_OP 298 MINUS_OP 299
%token TIMES_OP 300 DIVIDE_OP 301 AND 302 CAT 303 NEQV 304 EQ 305 GE 306 GT 307
%token LE 308 LT 309 NE 310 MOD 311 OR 312 XOR 313 IMP 314 UMINUS 315 UPLUS 316
%token NOT 317 POWER_OP 318 IDIV_OP 319 EQV 320 LONG 321 LIB 322 HEX 323
%token INCLUDE 324 CONST 325 BYTE 326 VARADS 327 EXTERN 328 LIBC 329

%left IMP
%left EQV NEQV
%left OR XOR
%left AND
%precedence NOT
%precedence EQ NE GT GE LT LE
%left '+' '-'
%left MOD
%left '\\'
%left '*' '/'
%precedence UMINUS
%left '^'

%%

program
    : %empty             { emit_op(Opcode::STOP, 0); }
    | item_list          { emit_op(Opcode::STOP, 0); }
    ;

item_list
    : item
    | item_list item
    ;

item
    : type_definition
    | dim_statement
    | declare_statement
    | extern_declare
    | const_statement
    | '$' INCLUDE ':' STRING_CONST   { open_include_file($4.text); }
    | procedure_definition
    ;

type_definition
    : TYPE IDENTIFIER { begin_record_type($2.text); } element_list END TYPE { end_record_type(); reset_expression_type(); }
    ;

element_list
    : element
    | element_list element
    ;

element
    : IDENTIFIER { begin_record_element($1.text); } AS type_spec { set_element_type($4.type, $4.length, $4.text[0] ? $4.text : nullptr); }
    ;

type_spec
    : INTEGER                    { set_type_spec($$, 10, -1, nullptr); }
    | LONG                       { set_type_spec($$, 1, -1, nullptr); }
    | REAL                       { set_type_spec($$, 3, -1, nullptr); }
    | BYTE                       { set_type_spec($$, 16, -1, nullptr); }
    | STRING                     { set_type_spec($$, 2, -1, nullptr); }
    | STRING '*' INT_CONST       { set_type_spec($$, 2, $3.integer, nullptr); }
    | STRING '*' IDENTIFIER      { set_type_spec($$, 2, -1, $3.text); }
    | IDENTIFIER                 { set_type_spec($$, 0, -1, $1.text); }
    ;

declare_statement
    : DECLARE { begin_declaration(false); } proc_kind IDENTIFIER { declare_procedure_name($4.text); }
      '(' parameter_list ')' { end_declaration(); } lib_clause
    ;

extern_declare
    : EXTERN DECLARE { begin_declaration(true); } proc_kind IDENTIFIER { declare_procedure_name($5.text); }
      '(' parameter_list ')' { end_declaration(); } extern_module
    ;

extern_module
    : STRING_CONST               { set_library_text($1.text, false); }
    | INT_CONST STRING_CONST     { set_library_text($2.text, false); }
    ;

lib_clause
    : %empty                     { set_library_text(nullptr, false); }
    | LIB STRING_CONST           { set_library_text($2.text, false); }
    | LIBC STRING_CONST          { set_library_text($2.text, true); }
    ;

proc_kind
    : SUB                        { set_procedure_kind(kind_sub); $$.integer = kind_sub; }
    | FUNCTION                   { set_procedure_kind(kind_function); $$.integer = kind_function; }
    ;

parameter_list
    : %empty
    | parameter
    | parameter_list ',' parameter
    ;

parameter
    : IDENTIFIER                         { declare_parameter(false, $1.text); }
    | '@' IDENTIFIER                     { declare_parameter(true, $2.text); }
    | IDENTIFIER AS IDENTIFIER           { declare_record_parameter(false, $1.text, $3.text); }
    | '@' IDENTIFIER AS IDENTIFIER       { declare_record_parameter(true, $2.text, $4.text); }
    ;

const_statement
    : CONST const_item
    | const_statement ',' const_item
    ;

const_item
    : IDENTIFIER EQ { declare_constant($1.text); } const_value { end_constant(); }
    ;

const_value
    : hex INT_CONST              { emit_typed_constant($2.integer); }
    | '-' hex INT_CONST          { emit_typed_constant(-$3.integer); }
    | '+' hex INT_CONST          { emit_typed_constant($3.integer); }
    | REAL_CONST                 { emit_typed_real_constant($1.real); }
    | '-' REAL_CONST             { emit_typed_real_constant(-$2.real); }
    | '+' REAL_CONST             { emit_typed_real_constant($2.real); }
    | STRING_CONST               { emit_string_constant($1.text); }
    ;

hex
    : %empty
    | HEX                        { set_number_radix(16); }
    ;

procedure_definition
    : proc_kind { begin_procedure_body(); } IDENTIFIER { declare_procedure_name($3.text); }
      '(' parameter_list ')' { begin_procedure_prologue(); end_declaration(); }
      statement_list END proc_end
    ;

proc_end
    : FUNCTION                   { end_procedure(kind_function); reset_expression_type(); }
    | SUB                        { end_procedure(kind_sub); reset_expression_type(); }
    ;

dim_statement
    : dim_keyword dim_list dim_type
    ;

dim_keyword
    : DIM                        { begin_dim(); }
    | DIM SHARED                 { begin_dim(); }
    ;

dim_type
    : %empty                     { end_dim(0, 0, nullptr); }
    | AS type_spec               { end_dim_as($2.type, $2.length, $2.text[0] ? $2.text : nullptr); }
    ;

dim_list
    : dim_item
    | dim_list ',' dim_item
    ;

dim_item
    : IDENTIFIER                                           { add_dim_name($1.text, false); }
    | IDENTIFIER '(' { add_dim_name($1.text, true); } bounds_list ')'
    ;

bounds_list
    : bounds
    | bounds_list ',' bounds
    ;

bounds
    : bound                      { set_single_bound(); }
    | bound { set_lower_bound(); } TO bound { set_upper_bound(); }
    ;

bound
    : sign INT_CONST             { set_bound_literal($2.integer); }
    | sign IDENTIFIER            { set_bound_constant($2.text); }
    ;

sign
    : %empty                     { set_bound_sign(1); $$.integer = 1; }
    | '+'                        { set_bound_sign(1); $$.integer = 1; }
    | '-'                        { set_bound_sign(0); $$.integer = 0; }
    ;

statement_list
    : %empty
    | statement_list labelled_statement
    ;

labelled_statement
    : statement                                      { reset_expression_type(); }
    | IDENTIFIER ':' { define_label($1.text); } statement   { reset_expression_type(); }
    ;

statement
    : assignment
    | if_statement
    | call_statement
    | do_statement
    | exit_statement
    | for_statement
    | goto_statement
    | select_statement
    | STOP                       { emit_op(Opcode::STOP, 0); }
    | while_statement
    ;

assignment
    : IDENTIFIER EQ { begin_assignment($1.text); } expression { finish_assignment($1.text); }
    | IDENTIFIER '.' { begin_field_path($1.text); } field_path EQ { prepare_field_store(false); }
      expression { emit_field_access($1.text, VariableAccess::Store, false); }
    | IDENTIFIER arguments EQ { prepare_element_store(top_identifier_name()); } expression
      { int kind = pop_name(); if (kind == kind_array) emit_element_access(s_popped.c_str(), VariableAccess::Store); else report_symbol_misuse(s_popped.c_str(), kind); }
    | IDENTIFIER arguments '.' { begin_field_path(top_identifier_name()); } field_path EQ { prepare_field_store(true); }
      expression { pop_name(); emit_field_access(s_popped.c_str(), VariableAccess::Store, true); }
    ;

arguments
    : arguments_open ')'                         { close_arguments(); $$.line = $2.line; }
    | arguments_open expression_list ')'         { close_arguments(); $$.line = $3.line; }
    ;

arguments_open
    : '('                        { open_arguments(); }
    ;

expression_list
    : argument
    | expression_list ',' argument
    ;

argument
    : expression                 { after_argument(); }
    ;

field_path
    : IDENTIFIER                 { add_field($1.text); }
    | field_path '.' IDENTIFIER  { add_field($3.text); }
    ;

call_statement
    : CALL IDENTIFIER            { int from = next_instruction_index(); begin_sub_call($2.text); end_call();
                                   set_lines_from(from, $2.line); }
    | IDENTIFIER                 { int from = next_instruction_index(); begin_sub_call($1.text); end_call();
                                   set_lines_from(from, $1.line); }
    | CALL IDENTIFIER arguments  { int from = next_instruction_index(); pop_name();
                                   finish_call_statement(s_popped.c_str()); set_lines_from(from, $3.line); }
    | IDENTIFIER arguments       { int from = next_instruction_index(); pop_name();
                                   finish_call_statement(s_popped.c_str()); set_lines_from(from, $2.line); }
    ;

if_statement
    : if_head statement_list if_end                       { end_if(); }
    | if_head statement_list else_part statement_list if_end { end_if(); }
    ;

/* The header of an IF, WHILE or DO UNTIL block is a statement line of its
   own: its condition's type is reset there, or it would meet the first
   argument of a call that opens the block. */
if_head
    : IF condition THEN          { begin_if(); reset_expression_type(); }
    ;

else_part
    : ELSE                       { else_part(); }
    ;

if_end
    : ENDIF
    | END IF
    ;

do_statement
    : do_head statement_list LOOP UNTIL condition              { end_do_until($4.line); }
    | do_head UNTIL condition { do_until_condition($2.line); reset_expression_type(); } statement_list LOOP { end_do_loop(); }
    ;

do_head
    : DO                         { begin_do(); }
    ;

exit_statement
    : EXIT FOR                   { exit_for(); }
    | EXIT DO                    { exit_do(); }
    | EXIT SUB                   { exit_procedure(kind_sub); }
    | EXIT FUNCTION              { exit_procedure(kind_function); }
    ;

for_statement
    : FOR IDENTIFIER EQ { for_variable($2.text); } expression TO { for_limit($2.text); } expression step
      { for_begin_loop($1.line); } statement_list NEXT IDENTIFIER { for_next($13.text); }
    ;

step
    : %empty
    | STEP sign INT_CONST        { for_step_literal($2.integer, $3.integer); }
    | STEP sign IDENTIFIER       { for_step_constant($2.integer, $3.text); }
    ;

goto_statement
    : GOTO IDENTIFIER            { goto_label($2.text); }
    | GO TO IDENTIFIER           { goto_label($3.text); }
    ;

select_statement
    : SELECT CASE expression { select_begin(); } case_list case_else END SELECT { select_end(); }
    ;

case_list
    : case_clause
    | case_list case_clause
    ;

case_clause
    : CASE { case_begin(); } case_items { case_items_end($1.line); } statement_list
    ;

case_else
    : %empty                     { case_else(); }
    | CASE ELSE { case_else(); } statement_list
    ;

case_items
    : case_item
    | case_items ',' case_item   { case_item_join(); }
    ;

case_item
    : selector case_test
    ;

selector
    : %empty                     { case_item_selector(); }
    ;

case_test
    : expression                 { case_item_plain(); }
    | expression TO { case_item_range_low(); } expression { case_item_range_high(); }
    | IS EQ expression           { case_item_relation(OperatorCode::Equal); }
    | IS NE expression           { case_item_relation(OperatorCode::NotEqual); }
    | IS GT expression           { case_item_relation(OperatorCode::Greater); }
    | IS GE expression           { case_item_relation(OperatorCode::GreaterEqual); }
    | IS LT expression           { case_item_relation(OperatorCode::Less); }
    | IS LE expression           { case_item_relation(OperatorCode::LessEqual); }
    ;

while_statement
    : WHILE { begin_while(); } condition { while_condition($1.line); reset_expression_type(); } statement_list WEND { end_while(); }
    ;

expression
    : operand
    | expression '+' expression  { emit_operator(OperatorCode::Add); }
    | expression '-' expression  { emit_operator(OperatorCode::Subtract); }
    | expression '*' expression  { emit_operator(OperatorCode::Multiply); }
    | expression '/' expression  { emit_operator(OperatorCode::Divide); }
    | expression '\\' expression { emit_operator(OperatorCode::IntegerDivide); }
    | expression '^' expression  { emit_operator(OperatorCode::Power); }
    | expression OR expression   { emit_operator(OperatorCode::Or); }
    | expression AND expression  { emit_operator(OperatorCode::And); }
    | expression XOR expression  { emit_operator(OperatorCode::Xor); }
    | expression MOD expression  { emit_operator(OperatorCode::Mod); }
    | '-' expression %prec UMINUS { emit_operator(OperatorCode::Negate); }
    | '+' expression %prec UMINUS { emit_operator(OperatorCode::UnaryPlus); }
    | '(' expression ')'
    ;

condition
    : expression EQ expression   { emit_operator(OperatorCode::Equal); }
    | expression NE expression   { emit_operator(OperatorCode::NotEqual); }
    | expression GT expression   { emit_operator(OperatorCode::Greater); }
    | expression GE expression   { emit_operator(OperatorCode::GreaterEqual); }
    | expression LT expression   { emit_operator(OperatorCode::Less); }
    | expression LE expression   { emit_operator(OperatorCode::LessEqual); }
    | condition OR { reset_expression_type(); } condition    { emit_operator(OperatorCode::Or); }
    | condition AND { reset_expression_type(); } condition   { emit_operator(OperatorCode::And); }
    | condition XOR { reset_expression_type(); } condition   { emit_operator(OperatorCode::Xor); }
    | NOT { reset_expression_type(); } condition             { emit_operator(OperatorCode::Not); }
    | condition EQV { reset_expression_type(); } condition   { emit_operator(OperatorCode::Eqv); }
    | condition NEQV { reset_expression_type(); } condition  { emit_operator(OperatorCode::NotEqv); }
    | condition IMP { reset_expression_type(); } condition   { emit_operator(OperatorCode::Imp); }
    | '(' condition ')'
    ;

operand
    : hex INT_CONST              { emit_long_constant($2.integer); g_emitter.last_literal = last_instruction_index(); }
    | REAL_CONST                 { emit_real_constant($1.real); }
    | STRING_CONST               { emit_string_constant($1.text); }
    | IDENTIFIER                 { emit_variable_access($1.text, VariableAccess::Push, false); set_operand_line($1.line); }
    | IDENTIFIER arguments       { int from = next_instruction_index(); finish_operand_call();
                                   set_lines_from(from, $2.line); }
    | IDENTIFIER '.' { begin_field_path($1.text); } field_path
      { emit_field_access($1.text, VariableAccess::Push, false); set_operand_line($1.line); }
    | IDENTIFIER arguments '.' { begin_field_path(top_identifier_name()); } field_path
      { pop_name(); emit_field_access(s_popped.c_str(), VariableAccess::Push, true); }
    | VARADS '(' IDENTIFIER ')'  { emit_variable_address($3.text); }
    | VARADS '(' IDENTIFIER arguments ')' { pop_name(); emit_element_address(s_popped.c_str()); }
    | VARADS '(' IDENTIFIER '.' { begin_field_path($3.text); } field_path ')' { emit_field_address($3.text, false); }
    | VARADS '(' IDENTIFIER arguments '.' { begin_field_path(top_identifier_name()); } field_path ')'
      { pop_name(); emit_field_address(s_popped.c_str(), true); }
    ;

%%

static int script_lex()
{
    int token = next_token();
    const auto& l = g_compile.lexer;
    copy_text(script_lval.text, sizeof script_lval.text, l.token_text);
    script_lval.integer = l.token_integer;
    script_lval.real = l.token_real;
    script_lval.line = g_compile.reader.line;
    return token;
}

static void script_error(const char* message)
{
    if (std::strstr(message, "exhausted"))
        record_compile_error(CompilerString::InternalStackOverflow, "");
    else
        report_syntax_error(script_char);
}

// The grammar numbers its tokens as the token table does.
#define X(name, code, text) static_assert(TK_##name == code, "the token " #name " has its number in tokens.h");
FOR_EACH_TOKEN(X)
#undef X

int parse_program()
{
    int result = script_parse();
    return result != 0 || g_compile.abort ? 1 : 0;
}
