// Types, records and arrays: the expression type test, the record type
// table with its element chains, array descriptors and the code that
// addresses record fields and array elements.
#pragma once

#include "compiler_strings.h"
#include "emitter.h"
#include "pcode.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct RecordType {
    char name[22];
    int size;
    std::vector<RecordElement> elements;  // in declaration order
};

struct DimItem {
    std::string name;
    int descriptor;  // -1 without bounds
};

struct TypesState {
    int expression_type = 0;
    int expression_record = -1;
    std::vector<RecordType> record_types;
    std::vector<ArrayDescriptor> arrays;
    // TYPE being defined
    bool record_faulty = false;
    int current_record = -1;
    char element_name[22] = {};
    // DIM being compiled
    std::vector<DimItem> dim_list;
    int bound_sign = 1;
    int32_t bound_value = 0;
    int32_t lower_bound = 1;
    bool dim_usable = true;
    int array_level = -1;
    // The module-data offset of the IndexBounds of each array descriptor's
    // dimension that an index was checked against.
    std::map<std::pair<int, int>, int> index_bounds;
    // Field path
    bool path_faulty = false;
    int path_record = -1;
    int path_offset = 0;
    int path_type = 0;
    int path_size = 0;
    int path_field_record = -1;
    char path_field[22] = {};
    // Assignment target
    std::string target_name;
};

extern TypesState g_types;

int suffix_type(const char* name);
int name_type(const char* name);
int name_offset(const char* name);
int name_record_type(const char* name);
int record_type_of_name(const char* name);
int find_record_type(const char* name);
int record_type_size(int index);

// Whether an operand of `type` fits the expression so far; when it does, the
// expression takes its type. Records nothing.
bool take_operand_type(int type, int record_type);
// The same, recording "incompatible type" with `text` when it does not fit.
bool check_operand_type(int type, int record_type, const char* text);
// The same with the text made of the string `text_id` and `name`, formatted
// only when the operand is refused.
bool check_named_operand_type(int type, int record_type, CompilerString text_id, const char* name);
void reset_expression_type();
void set_expression_type(int type, int record_type);

void begin_record_type(const char* name);
void begin_record_element(const char* name);
// type 0 with `name` for a record type name; `length` for STRING * n.
void set_element_type(int type, int length, const char* name);
void end_record_type();

void begin_dim();
void add_dim_name(const char* name, bool with_bounds);
void set_bound_sign(int sign);
void set_bound_literal(int32_t value);
void set_bound_constant(const char* name);
int32_t bound_value();
void set_lower_bound();
void set_upper_bound();
void end_dim(int type, int size, const char* record_name);
void end_dim_as(int type, int length, const char* name);
void set_single_bound();
void prepare_element_store(const char* name);

void begin_array_reference();
void emit_dimension_index(const char* name, int index);
void end_array_reference(const char* name, int count);
void emit_element_access(const char* name, VariableAccess mode);
void emit_element_address(const char* name);

void begin_field_path(const char* name);
void add_field(const char* name);
void emit_field_access(const char* name, VariableAccess mode, bool element);
void emit_field_address(const char* name, bool element);
void prepare_field_store(bool element);

void free_record_chains();
