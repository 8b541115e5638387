// The packer's messages, from its string table.
#pragma once

#include "win/types.h"

#include <string>

// The string table of the writer's messages:
//   X(name, id, text)
#define FOR_EACH_PACKER_MESSAGE(X)                                                              \
    X(MemoryAllocation, 1, "Memory Allocation Error")                                          \
    X(FileCreation, 2, ".ZNR File Creation Error")                                             \
    X(DiskSpaceHeader, 3, "Not enough disk space")                                             \
    X(DiskSpaceExtra, 4, "Not enough disk space")                                              \
    X(CopyFailed, 5, "Error while copying %s")                                                 \
    X(CopyModuleFailed, 6, "Error while copying .ZNX File")                                    \
    X(DirectoryGrowth, 7, "Memory allocation error")                                           \
    X(MainFileMissing, 8, "Main ZNL file %s not found")                                        \
    X(FileMissing, 9, "ZNL file %s not found")                                                 \
    X(ModuleMissing, 10, "ZNX file %s not found")                                              \
    X(NoMainFile, 11, "main .ZNL file not found")                                              \
    X(InputMissing, 12, "input file %s not found")                                             \
    X(TooManyFiles, 13, "A .ZNR file holds at most 2616 files")                                \
    X(NameTooLong, 14, "File name %s is longer than 12 characters: it is left out")            \
    X(RunFileItself, 15, "%s is the .ZNR file being written: it is left out")                 \
    X(DiskSpaceDirectory, 16, "Not enough disk space: the .ZNR directory could not be written")   \
    X(ListTooLong, 18, "input file %s is longer than 65,535 bytes")                            \
    X(NotAFile, 19, "%s is not a file that can be packed")                                     \
    X(MemberTooLarge, 20, "%s does not fit in a .ZNR file")                                   \
    X(StoppedByHost, 21, "Packing stopped on request: the .ZNR file is left as it was")     \
    X(HelpNotAvailable, 22, "Help file %s is not available")

enum class PackerMessage : UINT {
#define X(name, id, text) name = id,
    FOR_EACH_PACKER_MESSAGE(X)
#undef X
};

// The answers of ask_error_with_name.
inline constexpr int PACKER_OK = 1;
inline constexpr int PACKER_CANCEL = 2;

// Shows the message (formatted with the name where it has "%s"), stop icon,
// task-modal.
void show_error(PackerMessage message);
void show_error_with_name(PackerMessage message, const char* name);
// The message with OK and Cancel; returns PACKER_OK or PACKER_CANCEL.
int ask_error_with_name(PackerMessage message, const char* name);

// The text of the last message shown, empty before the first.
const std::string& last_packer_message();
// How many messages were shown so far, so that a run can tell its own.
unsigned packer_messages_shown();
// Whether messages go to standard error instead of message boxes (no one
// answers a box in a command-line mode); a question then answers
// PACKER_OK. Boxes until this is set.
void set_packer_messages_to_standard_error(bool is_to_standard_error);
