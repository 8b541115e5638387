// The layer's side of program launch, between WinExec in the starting
// program and the message loop of the started one.
//
// WinExec hands the child the write end of a pipe (its number in
// ZENDREL_LAUNCH_FD), the show command (ZENDREL_SHOW) and the instance
// handle it is to run as (ZENDREL_INSTANCE). The child's layer takes them
// when it loads (the variables are removed, the descriptor is not inherited
// further). When the child's message loop first finds no message
// and is about to wait, it calls notify_launcher_waiting(), which writes one
// byte and closes the pipe; WinExec in the parent returns on that byte, on
// the pipe closing (the child ended) or after its time limit.
//
// While WinExec waits, it calls the message pump, if one is set, every few
// milliseconds, so messages sent to the parent's windows are answered.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace platform {

// The instance handles of programs that WinExec starts: numbers that the
// desktop gives out, one for each started program, above every handle a
// process gives its own modules (module_table.h keeps below them).
inline constexpr HINSTANCE first_program_instance = 0x4000;
inline constexpr HINSTANCE last_program_instance = 0x7FFF;

// The child side: tells the program that started this one that it now
// waits for messages. Only the first call does anything.
void notify_launcher_waiting() noexcept;
// The child side, before this program runs another program file in its
// place (hand_on_to_program): gives that program the pipe, the show command
// and the instance handle as this one took them, so that it is the program
// WinExec started.
void hand_on_launch() noexcept;
// The show command the starting program asked for (SW_SHOWNORMAL when the
// program was not started by WinExec).
int launch_show_command() noexcept;
// The instance handle WinExec gave this program, 0 when it was not started
// by WinExec.
HINSTANCE launch_instance() noexcept;

// The parent side: called repeatedly while WinExec waits; it must not block.
using LaunchMessagePump = void (*)() noexcept;
void set_launch_message_pump(LaunchMessagePump pump) noexcept;
// Reaps every started program that has ended, keeping its exit status
// (see started_program_state); WinExec calls it too.
void reap_launched_programs() noexcept;

// A command line split into arguments as WinExec splits it: blanks separate,
// double quotes group and are dropped.
std::vector<std::string> split_command_line(std::string_view command_line);
// The DOS command line of a program's arguments (argv without the program),
// quoting arguments that hold blanks: the inverse of split_command_line.
std::string join_command_line(const std::vector<std::string>& arguments);

} // namespace platform
