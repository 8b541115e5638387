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
// The characters the source holds at most: EM_LIMITTEXT 0 gives it the
// edit control's whole 64 KB.
inline constexpr int source_text_capacity = 65535;

// The debug session's state (debug_session.h); while no session has
// begun, the editor is "not debugging" with the runtime to be started.
struct DebugState {
    bool is_debugging = false;
    bool is_runtime_to_start = true;
    // The runtime runs debugged code (it may be held at a statement).
    bool is_runtime_in_script = false;
    bool is_stop_asked = false;
    bool is_back_from_form_call = false;
    // The runtime program started for the session (WinExec's instance), its
    // main window and its first form window.
    HINSTANCE runtime_instance = 0;
    HWND runtime_main = 0;
    HWND runtime_form = 0;
    // The current module's file and the form file the runtime opens.
    char module_file[256] = "";
    char form_file[128] = "";
    // The line table handed to the runtime for the module it runs (0: the
    // module runs without stops).
    HGLOBAL current_line_table = 0;
    // The runtime's blocks of the module it runs: its name and its
    // variables (the watch code reads and writes them).
    HGLOBAL name_block = 0;
    HGLOBAL variables_block = 0;
    // Where the runtime stopped (line 0: it is not stopped).
    int stopped_line = 0;
    int stopped_instruction = 0;
    // The index of the file shown in the editor in the module's file table.
    int shown_source_file = 0;
    // The last '>' mark: its line, its file, and the mark it covered.
    int mark_line = 0;
    int mark_file = -1;
    char mark_saved = ' ';
    // The margin's text (margin_marks.h) and the source's line count.
    HGLOBAL margin_text = 0;
    int line_count = 0;
    // Formatted for the runtime's later 259.
    char kept_message[256] = "";
    // The watch code's work block, for the session's length.
    HGLOBAL watch_work = 0;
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
