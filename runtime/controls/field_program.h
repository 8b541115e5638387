// The pieces of the field-procedure generator that its files share: the
// lists that live during one generation and the texts of one field.
//
// The generator turns the range or expression that a form's author gave a
// field into script SUBs: "C_<name>" checks that the field's value lies in
// its range, "E_<name>" computes the field from other fields. Identifiers
// that are not calls name fields; each is read through GetCurText$ and, in
// an Evaluation, first brought up to date by a call of its own "E_"
// procedure (an empty stub when it has none).
#pragma once

#include "form_record.h"

#include "win/kernel_memory.h"
#include "win/types.h"

#include <string>
#include <string_view>

// The kinds of field procedure, as Input Box styles and Data Field
// procedure words hold them.
inline constexpr WORD FIELD_PROCEDURE_CONTROL = 1;
inline constexpr WORD FIELD_PROCEDURE_EVALUATION = 2;

inline constexpr int FIELD_PROCEDURE_NAME_SIZE = 32; // at most 31 characters
inline constexpr size_t FIELD_NAME_LIMIT = 15;       // longer names use the id

// The procedure name of a field: the prefix and the name with "." made "_"
// when the name has 1 to 15 characters, else the prefix and the id as
// "%05d". Writes at most 31 characters and the NUL.
void field_procedure_name(const char* prefix, std::string_view name, WORD id, char* out);

// The generated text: a movable global block, grown by 1,024 bytes and
// always NUL-terminated. append is false once memory ran short.
class GeneratedText {
public:
    GeneratedText();
    ~GeneratedText();
    GeneratedText(const GeneratedText&) = delete;
    GeneratedText& operator=(const GeneratedText&) = delete;

    bool append(std::string_view text);
    // A copy of the text so far.
    std::string text() const;
    bool is_empty() const { return m_length == 0; }

private:
    HGLOBAL m_block = 0;
    DWORD m_length = 0;
    DWORD m_capacity = 0;
};

// The procedure names that the generated procedures call, in the order of
// first use, each with whether a procedure was generated for it: entries of
// a 31-character name and a flag word, grown by 10 entries.
class ReferencedNames {
public:
    ~ReferencedNames();
    // Adds the name (compared without regard to case) or, when it is
    // listed, marks it generated when `generated` is set. False when memory
    // ran short.
    bool add(const char* name, bool generated);
    // Appends the declaration section: each generated name declared, the
    // others declared with an empty body.
    bool write_declarations(GeneratedText& out) const;
    bool is_empty() const { return m_count == 0; }

private:
    HGLOBAL m_block = 0;
    WORD m_count = 0;
    WORD m_capacity = 0;
};

// What the texts of one field need of the form.
struct FieldGeneration {
    FormRecord* form;
    const FormObject* field;
    std::string_view field_name;
    bool is_numeric;
    GeneratedText* text;
    ReferencedNames* names;
};

// Appends the Control procedure of a range "min;max" (either side may be
// empty, not both). False when the range is empty, a text has a syntax
// error or memory ran short; the text is then of no use.
bool write_control_procedure(const FieldGeneration& g, std::string_view range);
// Appends the Evaluation procedure of an expression and lists its name as
// generated; false as above.
bool write_evaluation_procedure(const FieldGeneration& g, std::string_view expression);
