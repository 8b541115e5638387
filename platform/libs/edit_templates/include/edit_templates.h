// Edit templates: the masks of template input boxes and picture-template
// edits.
//
// A template text (at most 30 characters) is read into (character, marker)
// pairs: a backslash makes the next character a literal (marker '\\');
// every other character stands as itself (marker ' '). The pairs are kept
// as a NUL-terminated string of at most 31 pairs, character first.
//
// A position is an input position when its character is one of the mask
// characters "aA9nNxXuUlL#" and its marker is not a backslash; every other
// position of the pairs is a literal, which accepts only its own character.
// Positions beyond the last pair take the character of the template's last
// input position (a template without one: any character), so a box longer
// than its template goes on as the template ends.
//
//   9      digit or blank
//   #      digit, blank, "+" or "-"
//   A, a   letter or blank
//   L, l   letter or blank, lower case when typed
//   U, u   letter or blank, upper case when typed
//   N, n   ASCII letter or digit, or blank
//   X, x   any character
#pragma once

namespace edit_templates {

// The characters of a template text, and the bytes of its pairs with the NUL.
inline constexpr int TEMPLATE_TEXT_LIMIT = 30;
inline constexpr int TEMPLATE_PAIR_LIMIT = 31;
inline constexpr int TEMPLATE_PAIRS_SIZE = 2 * TEMPLATE_PAIR_LIMIT + 1;

inline constexpr char LITERAL_MARKER = '\\';
inline constexpr char PLAIN_MARKER = ' ';

// The case a typed character takes at a position.
enum class TypedCase { Unchanged, Lower, Upper };

bool is_mask_character(char ch);

// Reads a template text (at most TEMPLATE_PAIR_LIMIT pairs of it) into
// `pairs`, which holds TEMPLATE_PAIRS_SIZE bytes; a null text gives none.
void build_template_pairs(char* pairs, const char* template_text);
int template_pair_count(const char* pairs);

// The template character of a position, with *escaped set when a backslash
// made it a literal; beyond the pairs, the character of the last input
// position ('X' when there is none) and *escaped false.
char template_character(const char* pairs, int index, bool* escaped);
// Whether the position takes input: true beyond the pairs.
bool is_input_position(const char* pairs, int index);
// The number of input positions among the pairs.
int input_position_count(const char* pairs);

// Whether a template character (a literal when escaped) accepts `ch`.
bool accepts_by_template(char template_char, bool escaped, char ch);
// Whether the position accepts `ch`.
bool position_accepts(const char* pairs, int index, char ch);

// The case that a character typed at the position takes (U and L).
TypedCase typed_case(const char* pairs, int index);
// `ch` in that case, by the system's case conversion.
char in_typed_case(char ch, TypedCase typed);

} // namespace edit_templates
