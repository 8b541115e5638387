// The DDE client: conversations with other programs' servers, always as
// the client (the pieces inside the script engine are in dde_parts.h).
//
// A conversation is the 16-bit handle of its hidden "ZnlDDE" window. Every
// operation answers 0 for a window that is not a conversation of this
// program (a handle that was never one, or whose window is gone). A wait
// for the partner's answer runs the program's messages meanwhile, and ends
// as a refusal when the partner's window goes or the time-out of
// ZENDREL.INI [DDE] Timeout (seconds, 0 for none) passes.
#pragma once

#include "shell/shell.h"
#include "win/types.h"

#include <cstdint>

// Registers the class "ZnlDDE" once; 0 when it cannot be registered.
ATOM register_dde_class(HINSTANCE instance);
// Creates the hidden parent of the conversations as a child of the form
// window when there is none; 1 when the parent exists. Until one exists no
// conversation can be initiated.
int ensure_dde_system_window(HWND form_window);
// Terminates (waiting) and destroys the hot links that the form owns, each
// step waiting once for all the partners' answers, as below.
void end_form_dde_links(HWND form_window);
// Terminates (waiting) every conversation, without destroying the windows:
// the advises are ended and then the conversations, each step waiting
// once for all the partners' answers, up to the time-out.
void terminate_all_dde_conversations();
// Terminates every conversation when the run ends with forms still open
// (the session's end): the partners' answers are awaited together for at
// most a second.
void end_dde_conversations_at_exit();

// A conversation with the server of the application on the topic, 0 when
// none answered (no message), or the name is empty. An empty topic becomes
// "System" in the caller's buffer, which must hold 7 bytes. When several
// servers answer, the first is used and each further one is told
// "More than one response".
HWND dde_initiate(const char* application, char* topic);
// Ends the conversation: with `wait`, an active advise is ended first (0,
// and nothing else done, when the server refuses) and the partner's answer
// awaited. 1 otherwise.
int dde_terminate(HWND conversation, BOOL wait);
// dde_terminate with waiting, then the window destroyed when that gave 1.
int dde_terminate_and_destroy(HWND conversation);
// Ends an active advise: 1 when none was active, the server agreed or the
// server's window is gone.
int dde_unadvise(HWND conversation);
// 1 when the server carried the command out.
int dde_execute(HWND conversation, const char* command);
// The item as text into the buffer of buffer_size bytes (cut, and always
// NUL-terminated; nothing for a size below 1): 1 when text came, and when the server answered with a
// positive acknowledgement instead (the buffer stays empty); else 0.
int dde_request_text(HWND conversation, const char* item, char* buffer, int32_t buffer_size);
// 1 when the server took the text for the item.
int dde_poke_text(HWND conversation, const char* item, const char* text);
// The item in the clipboard format as a typed value that the caller owns
// (a text for text, "Csv", SYLK and DIF and for the data that counts as
// text, a bitmap, a metafile picture block); 0 when none came.
HGLOBAL dde_request_data(HWND conversation, const char* item, UINT format);
// Asks the server to send the item in the format whenever it changes: 1
// when it agreed. The updates go to the owner that a link gives the
// conversation.
int dde_advise(HWND conversation, const char* item, UINT format);

// ---- Links of form objects to a server's items

// How an object links: kept updated, filled once, or sent once.
inline constexpr int DDE_LINK_HOT = 0;
inline constexpr int DDE_LINK_REQUEST = 1;
inline constexpr int DDE_LINK_POKE = 2;
// A link text from the clipboard holds at most 127 characters and its NUL.
inline constexpr int DDE_LINK_TEXT_SIZE = 128;

// Links the object at the index (-1: the whole form's fields) of the form
// window to the item of the application's topic in the format. Hot link:
// the conversation, whose updates reach the object (asking again for the
// same owner, object, format and names reuses it and only asks for the
// current value); request and poke: 1 when the value came or was taken.
// 0 when nobody answered, the server refused, or another link operation
// runs.
int dde_link_object(int mode, HWND form_window, int object_index, const char* application, const char* topic,
                    const char* item, UINT format);
// The same for the object of that name (an empty name: the whole form) and
// a link text "application|topic!item" (or the three names separated by
// blanks): the format is text, a bitmap (selector 1) or a metafile picture
// (2) for a Picture/Text Box, "Csv" (3) for any. 0 for an unknown object,
// an empty application or topic, and names longer than 35, 41 or 63
// characters.
int dde_link_object_by_spec(int mode, HWND form_window, NameOrId name, const char* link, int selector);
// The clipboard's "Link" data as a link text into the buffer of
// DDE_LINK_TEXT_SIZE bytes: 1, or 0 (empty buffer) after telling that the
// clipboard cannot be opened or holds no link.
int dde_link_from_clipboard(char* buffer);

// A transfer with a spreadsheet (is_spreadsheet) or a word processor: the
// program ("Excel.exe" or "Winword.exe" when empty, ".EXE" added without an
// extension) is started minimised when its application does not answer,
// the document opened by the phrase of PHRASEKIT when it is not, and the
// item (or the phrase's default item) requested in the format, or poked
// with the data text when there is one. A poke to the topic "system" sends
// the data (or the item) as a command. The requested value, which the
// caller owns; 0 for pokes and failures. A topic holding a double quote is
// refused.
HGLOBAL dde_office_transfer(HWND form_window, const char* program, const char* topic, const char* item,
                            UINT format, const char* data, BOOL is_spreadsheet);
