// Writing run files and list files.
//
// The run file gets a placeholder header and directory first, then the
// members back to back in list order, then the header and directory again
// with the entries filled in. A failure inside the member loop still ends
// with the directory written, so the run file holds the members before it.
#pragma once

#include "run_file.h"

#include "win/kernel_files.h"

#include <string>

// The save format chosen for the merge dialogs.
inline constexpr int SAVE_RUN_FILE = 1;
inline constexpr int SAVE_LIST_FILE = 2;
inline constexpr int SAVE_BOTH = 3;
extern int save_format;

// The files to pack: a movable block of (count + 1) slots of 128 bytes, each
// a NUL-terminated full path, slot 0 the main form file.
extern HGLOBAL pack_file_list;
extern int pack_file_count;
inline constexpr size_t PACK_LIST_SLOT = 128;
// Slot i of the list, empty outside it.
std::string get_file_list_entry(int i);
// Frees the list; a second call finds nothing to free.
void free_pack_file_list();

// A zero-filled movable block of the header and its slots; 0 when memory is
// short.
HGLOBAL new_run_file_header(const RunFileHeader& header);
// Stores the entry in the next slot, growing the block by 20 slots when all
// are taken (up to the 2,616 a run file can hold). Returns the handle, which
// may have changed, or 0 with the old block left as it was.
HGLOBAL append_run_file_entry(HGLOBAL header, const RunFileEntry& entry);
// Appends the first source_size bytes of an open source file, from its
// start, at the end of the run file through the copy buffer (a block of
// buffer_size bytes): 1 when copied (*count the bytes written), 0 when there
// is no buffer, a write falls short or the host asks the program to end
// (the caller then puts the run file back where the copy began); *count is
// 0 but on success.
int copy_open_file_into(HFILE run_file, HFILE source, LONG source_size, HGLOBAL buffer, UINT buffer_size,
                        DWORD* count);

// Writes the list file and/or the run file of the pack list, as the save
// format says; frees the pack list. Returns 0.
int write_run_file(const char* run_file_path, const char* text_95, const char* text_14, HGLOBAL extra_block,
                   WORD extra_size);
// Packs the files of a list file into BASE.ZNR in the current directory,
// BASE being the main form file's base name. Returns 0.
int merge_from_list_file(const char* list_path);
// Whether the last packing stopped between or inside members because the
// host asked the program to end; its run file was dropped.
bool packing_stopped_by_host();
