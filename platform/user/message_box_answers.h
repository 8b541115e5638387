// Driving message boxes without a person, for tests and scripted runs on the
// headless display.
//
// Answers are queued ahead: each message box that opens while one is queued
// takes the first and presses that button once it is shown, through the same
// path as a click. An answer that names no button of the box closes it with
// 0 (MessageBox's failure) and says so on stderr; with no answer queued the
// box waits for input like any other where a person can give it. Without
// host input (the headless display) no one can: a box with no answer queued
// writes its caption, text and default button on stderr and answers with
// that button at once, unless the program answers its boxes itself (a test
// that presses keys or clicks through timers says so first).
// $ZENDREL_MESSAGE_BOX_ANSWERS (ids separated by commas) fills the queue
// when the first box opens, for programs that a test starts.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace platform {

void queue_message_box_answer(int button_id);
void clear_message_box_answers();
// Whether boxes with no answer queued wait for input on the headless
// display too, for a program that gives that input itself (default false).
void wait_for_the_program_in_message_boxes(bool is_waiting);

// The boxes opened so far, oldest first, with the answer each gave.
struct ShownMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
    int result;
};
const std::vector<ShownMessageBox>& shown_message_boxes();

// The MessageBeep types sounded so far. The layer has no sound device, so
// this log is where a beep goes.
const std::vector<UINT>& message_beeps();

// Forgets the boxes shown and the beeps sounded so far, so that a test that
// follows another in the same process sees only its own.
void clear_message_box_log();

} // namespace platform
