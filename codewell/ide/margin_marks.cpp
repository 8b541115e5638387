// The debugger's margin (see margin_marks.h).
#include "margin_marks.h"

#include "breakpoints.h"
#include "editor_state.h"

#include <cstring>
#include <string>

namespace {

constexpr int margin_line_bytes = 3;
constexpr size_t margin_capacity = 65535;
constexpr char blank_mark = ' ';
constexpr char breakpoint_mark = '@';
constexpr char stop_mark = '>';
// A stop is shown this many lines below the top of the source.
constexpr int lines_above_stop = 3;

int source_line_count()
{
    LRESULT count = SendMessage(g_editor.source, EM_GETLINECOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 1;
}

// The margin text locked, with its line count; nullptr without one.
char* lock_margin()
{
    return g_editor.debug.margin_text ? static_cast<char*>(GlobalLock(g_editor.debug.margin_text)) : nullptr;
}

void unlock_margin()
{
    GlobalUnlock(g_editor.debug.margin_text);
}

void fill_blank_marks(char* text, int lines)
{
    for (int i = 0; i < lines; ++i) {
        char* line = text + i * margin_line_bytes;
        line[0] = blank_mark;
        if (i + 1 < lines) {
            line[1] = '\r';
            line[2] = '\n';
        } else {
            line[1] = '\0';
        }
    }
}

void put_breakpoint_marks(char* text, int lines)
{
    for_each_breakpoint([&](int line, int file) {
        if (file == g_editor.debug.shown_source_file && line >= 1 && line <= lines)
            text[(line - 1) * margin_line_bytes] = breakpoint_mark;
    });
}

// '>' at the stopped line, remembering the mark it covers ('>' counts as
// ' ') and where it stands.
void put_stop_mark(char* marks)
{
    DebugState& d = g_editor.debug;
    char* at = marks + (d.stopped_line - 1) * margin_line_bytes;
    d.mark_saved = *at == stop_mark ? blank_mark : *at;
    *at = stop_mark;
    d.mark_line = d.stopped_line;
    d.mark_file = d.shown_source_file;
}

// The margin control holds 64 KB. A source of more lines than fit there at
// three bytes a line (most of them empty) gets its margin without the blank
// marks, which look the same, so that every mark stays beside its line.
std::string without_blank_marks(const char* marks)
{
    std::string text;
    for (const char* p = marks; *p; ++p)
        if (*p != blank_mark || (p[1] != '\r' && p[1] != '\0'))
            text += *p;
    return text;
}

// The marks handed to the margin control, the text unlocked, and the
// source scrolled unless the position is -1.
void show_marks(char* marks, int position)
{
    if (std::strlen(marks) <= margin_capacity)
        SetWindowText(g_editor.margin, marks);
    else
        SetWindowText(g_editor.margin, without_blank_marks(marks).c_str());
    unlock_margin();
    if (position != -1)
        scroll_source_to(position);
    align_margin_with_source();
}

} // namespace

int source_scroll_position()
{
    return static_cast<int>(SendMessage(g_editor.source, EM_GETFIRSTVISIBLELINE, 0, 0));
}

void scroll_source_to(int position)
{
    SendMessage(g_editor.source, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(position, 0));
}

void align_margin_with_source()
{
    // The source's subclass aligns after each of its messages, these
    // questions among them.
    static bool s_is_aligning = false;
    if (s_is_aligning || !g_editor.source || !g_editor.margin)
        return;
    s_is_aligning = true;
    auto source_first = static_cast<int>(SendMessage(g_editor.source, EM_GETFIRSTVISIBLELINE, 0, 0));
    auto margin_first = static_cast<int>(SendMessage(g_editor.margin, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (source_first != margin_first)
        SendMessage(g_editor.margin, EM_LINESCROLL, 0, MAKELPARAM(source_first - margin_first, 0));
    s_is_aligning = false;
}

void build_margin_marks(bool with_breakpoints)
{
    DebugState& d = g_editor.debug;
    d.line_count = source_line_count();
    DWORD bytes = static_cast<DWORD>(d.line_count) * margin_line_bytes - 1;
    HGLOBAL text = d.margin_text ? GlobalReAlloc(d.margin_text, bytes, GMEM_MOVEABLE)
                                 : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!text)
        return;
    d.margin_text = text;
    char* marks = lock_margin();
    if (!marks)
        return;
    fill_blank_marks(marks, d.line_count);
    if (with_breakpoints)
        put_breakpoint_marks(marks, d.line_count);
    show_marks(marks, -1);
}

void refresh_margin_marks(int position)
{
    DebugState& d = g_editor.debug;
    char* marks = lock_margin();
    if (!marks)
        return;
    fill_blank_marks(marks, d.line_count);
    put_breakpoint_marks(marks, d.line_count);
    if (d.stopped_line > 0 && d.stopped_line <= d.line_count)
        put_stop_mark(marks);
    show_marks(marks, position);
}

void mark_current_line(int position)
{
    DebugState& d = g_editor.debug;
    int lines = source_line_count();
    if (d.stopped_line <= 0 || d.stopped_line > lines || d.stopped_line > d.line_count)
        return;
    char* marks = lock_margin();
    if (!marks)
        return;
    if (d.mark_line > 0 && d.mark_file == d.shown_source_file && d.mark_line <= d.line_count) {
        char* previous = marks + (d.mark_line - 1) * margin_line_bytes;
        if (*previous == stop_mark)
            *previous = d.mark_saved;
    }
    put_stop_mark(marks);
    show_marks(marks, position);
}

void show_current_line(int position)
{
    DebugState& d = g_editor.debug;
    if (d.stopped_line <= 0)
        return;
    int first = position + 1;  // lines count from 1
    int visible = g_editor.visible_lines > 0 ? g_editor.visible_lines : 1;
    if (d.stopped_line >= first && d.stopped_line < first + visible)
        mark_current_line(-1);
    else if (d.stopped_line <= lines_above_stop)
        mark_current_line(0);
    else
        mark_current_line(d.stopped_line - 1 - lines_above_stop);
}

void free_margin_marks()
{
    if (g_editor.debug.margin_text)
        GlobalFree(g_editor.debug.margin_text);
    g_editor.debug.margin_text = 0;
}
