// The files the compiler reads and writes, through the layer's file API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// True when the file exists; its full path into `full_path` when given.
// `error` receives the DOS error code of a failed open.
bool source_file_exists(const char* path, std::string* full_path, int* error);
// Reads up to `count` bytes at `position`; the bytes read, -1 when the file
// cannot be opened. `size` receives the file size when not null.
int read_source_block(const char* path, uint32_t position, char* buffer, int count, uint32_t* size);
// Writes a new file in place of `path`: the bytes go to a temporary file
// beside it, which then replaces the old one. False on any failure; the old
// file is then intact and nothing is left beside it.
bool write_whole_file(const char* path, const void* data, size_t size);
bool delete_compiler_file(const char* path);
