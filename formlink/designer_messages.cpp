// The designer's message boxes: task-modal, with the caption "Quenloft",
// or "Tervanne" for those of the data dictionary.
#include "designer.h"

#include "win/dialogs.h"

namespace {

constexpr char CAPTION[] = "Quenloft";
constexpr char DICTIONARY_CAPTION[] = "Tervanne";

int show(const char* text, UINT style) { return MessageBox(designer().main_form, text, CAPTION, style | MB_TASKMODAL); }

} // namespace

void designer_warning(const char* text) { show(text, MB_OK | MB_ICONEXCLAMATION); }

void designer_error(const char* text) { show(text, MB_OK | MB_ICONSTOP); }

int designer_question(const char* text, UINT buttons) { return show(text, buttons | MB_ICONEXCLAMATION); }

void dictionary_warning(HWND owner, const char* text)
{
    MessageBox(owner ? owner : designer().main_form, text, DICTIONARY_CAPTION,
               MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
