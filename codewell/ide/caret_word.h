// The word at the source window's caret, which the watch dialogs offer
// first: the selected characters of the caret's line, or the name that the
// caret stands in or just after. Name characters are letters, digits and
// "!", "#", "$", "%", ".", "@" and "_".
#pragma once

#include <string>

inline constexpr int caret_word_size = 256;

bool is_name_delimiter(char c);
// The word of a line for a selection from `start` to `end` (positions in
// the line; equal for none): the selected characters, else the name around
// `start`.
std::string word_in_line(const std::string& line, int start, int end);
// The word at the caret of the editor's source window, into a buffer of
// caret_word_size bytes ("" when there is none).
void word_at_caret(char* buffer);
