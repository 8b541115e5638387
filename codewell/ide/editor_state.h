// The editor's state: one editor per program, so plain program state that
// the frame's window procedure, its commands and the debugger share.
//
// Invariants: `current_name` is the full path of the edited file, empty
// while the text is untitled; `file_time` is the modification time recorded
// for it (0 when none); at most one Find or Replace box exists, and
// `search_box` is its handle or 0.
#pragma once

#include "windows.h"

inline constexpr int editor_name_size = 128;
// The search and replacement texts hold at most this many characters.
inline constexpr int search_text_limit = 35;

// The debugger's flags as the editor reads them; while no debug session
// has begun, the editor is "not debugging" with the runtime to be started.
struct DebugState {
    bool is_debugging = false;
    bool is_runtime_to_start = true;
    bool is_runtime_in_script = false;
    // The runtime's form window, once the debugger has found it.
    HWND runtime_form = 0;
    // What the watches read: the shareable variables block of the module
    // the runtime runs (handed over when it enters the module, 0 before),
    // the instruction it stands at, and the index of the shown file among
    // the current module's source files.
    HGLOBAL variables_block = 0;
    int stopped_instruction = 0;
    int shown_source_file = 0;
};

struct EditorState {
    HINSTANCE instance = 0;
    HINSTANCE system_library = 0;
    HWND frame = 0;
    HWND source = 0;
    HWND status = 0;
    HWND margin = 0;
    // The source control's instance: the block its text lives in.
    HGLOBAL source_block = 0;
    HACCEL accelerators = 0;
    HWND search_box = 0;
    HWND syntax_box = 0;
    HWND compile_box = 0;

    char current_name[editor_name_size] = "";
    // The name the file commands and the file dialogs work on.
    char pending_name[editor_name_size] = "";
    bool is_modified = false;
    // Set only while a read text is put into the source control.
    bool is_loading = false;
    DWORD file_time = 0;
    bool is_change_question_pending = false;

    // The system font's character height: the margin's width; the status
    // line is one and a half of it high.
    int unit = 0;
    bool is_fixed_font = false;
    bool is_debug_build = false;
    int visible_lines = 0;
    // The Syntax box's kinds "System Commands", "System Functions",
    // "User-Defined Functions" and "User-Defined Subroutines".
    bool shows_syntax_commands = true;
    bool shows_syntax_functions = true;
    bool shows_user_functions = false;
    bool shows_user_subs = false;

    // Find and Replace: the last texts and the one case switch of both boxes.
    char search_text[search_text_limit + 1] = "";
    char replace_text[search_text_limit + 1] = "";
    bool is_case_sensitive = false;

    // The error records of the last compile in the editor (ErrorRecord
    // entries), their count and the next one to show.
    HGLOBAL error_records = 0;
    int error_count = 0;
    int next_error = 0;

    // Kept for the run by the declaration generators: the constant
    // dialog's type (an index of the type list, LONG first) and whether
    // Method Gen writes the include line (only until its first Generate).
    int constant_type = 0;
    bool is_event_include_on = true;

    DebugState debug;
};

extern EditorState g_editor;

inline int status_height() { return g_editor.unit * 3 / 2; }
// The text counts as present when it has a name or was changed.
inline bool is_text_present() { return g_editor.current_name[0] || g_editor.is_modified; }
