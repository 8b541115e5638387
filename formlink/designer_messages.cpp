// The designer's message boxes: every one has the caption "Quenloft", is
// task-modal and belongs to the main form.
#include "designer.h"

#include "win/dialogs.h"

namespace {

constexpr char CAPTION[] = "Quenloft";

int show(const char* text, UINT style) { return MessageBox(designer().main_form, text, CAPTION, style | MB_TASKMODAL); }

} // namespace

void designer_warning(const char* text) { show(text, MB_OK | MB_ICONEXCLAMATION); }

void designer_error(const char* text) { show(text, MB_OK | MB_ICONSTOP); }

int designer_question(const char* text, UINT buttons) { return show(text, buttons | MB_ICONEXCLAMATION); }
