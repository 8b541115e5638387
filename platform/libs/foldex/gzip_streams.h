// Compressing and expanding between two open files in gzip's format (RFC
// 1952), through zlib, so that Debian's gzip reads and writes the same files.
#pragma once

#include <windows.h>

#include <string>

namespace foldex {

// Why a stream failed, and whether the fault lies with the destination
// (a write) rather than the source.
struct StreamError {
    bool is_destination = false;
    std::string reason;
};

// Compresses all of `source` into `destination` at `level` (1 to 9). False
// with the reason when a read or a write fails.
bool compress_stream(HFILE source, HFILE destination, int level, StreamError* error);
// Expands all of `source` (one gzip member or several in a row) into
// `destination`, checking each member's CRC-32 and length. False with the
// reason for a source that is no gzip data, is damaged or cut short, or when
// a read or a write fails; what was written by then is not to be kept.
bool expand_stream(HFILE source, HFILE destination, StreamError* error);

} // namespace foldex
