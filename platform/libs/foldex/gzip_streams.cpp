// gzip streams through zlib: deflate with a gzip wrapper (window bits 15 +
// 16), inflate that accepts only a gzip wrapper and checks its trailer.
#include "gzip_streams.h"

#include <zlib.h>

#include <vector>

namespace foldex {
namespace {

// One mebibyte, 1048576 bytes, which fits the LONG and uInt casts below.
constexpr size_t chunk_size = 1 << 20;
constexpr int gzip_window_bits = 15 + 16;

// A short write counts as a failure. A count of zero returns early, because _hwrite with no bytes
// sets the file's end at the current position instead of writing.
bool write_all(HFILE file, const unsigned char* bytes, size_t count)
{
    return count == 0 || _hwrite(file, bytes, static_cast<LONG>(count)) == static_cast<LONG>(count);
}

// The next chunk of the source: its length, or -1 when the read failed.
LONG read_chunk(HFILE file, std::vector<unsigned char>& buffer)
{
    return _hread(file, buffer.data(), static_cast<LONG>(buffer.size()));
}

} // namespace

bool compress_stream(HFILE source, HFILE destination, int level, StreamError* error)
{
    // Zeroed allocator fields make zlib use its own memory functions.
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, gzip_window_bits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        error->reason = "the compressor cannot start";
        return false;
    }
    std::vector<unsigned char> in(chunk_size), out(chunk_size);
    bool is_done = false, is_sound = true;
    while (!is_done && is_sound) {
        LONG got = read_chunk(source, in);
        if (got < 0) {
            error->reason = "the file cannot be read";
            is_sound = false;
            break;
        }
        // An empty read is the end of the source and asks deflate to finish. An empty source gets
        // here on its first read and still yields a complete gzip member.
        int flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(got);
        // A full output buffer may mean that deflate holds more, so it is called again with the
        // same flush until it leaves room. Only then has it taken the whole chunk, and `in` may be
        // overwritten.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            int status = deflate(&stream, flush);
            if (!write_all(destination, out.data(), out.size() - stream.avail_out)) {
                *error = {true, "the compressed file cannot be written"};
                is_sound = false;
                break;
            }
            is_done = status == Z_STREAM_END;
        } while (stream.avail_out == 0);
    }
    // Reached after read and write failures too, so zlib's memory is released on every path past a
    // successful start.
    deflateEnd(&stream);
    return is_sound;
}

bool expand_stream(HFILE source, HFILE destination, StreamError* error)
{
    z_stream stream{};
    if (inflateInit2(&stream, gzip_window_bits) != Z_OK) {
        error->reason = "the expander cannot start";
        return false;
    }
    std::vector<unsigned char> in(chunk_size), out(chunk_size);
    // Invariant: `in_member` is true from a member's first byte to the end
    // of its trailer, so input that ends inside a member is cut short.
    bool in_member = false, has_member = false;
    bool is_sound = true;
    while (is_sound) {
        LONG got = read_chunk(source, in);
        if (got < 0) {
            error->reason = "the file cannot be read";
            is_sound = false;
            break;
        }
        if (got == 0)
            break;
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(got);
        while (stream.avail_in > 0 && is_sound) {
            // Any byte outside a member must start a new one, so both flags are set before inflate
            // looks at it. Bytes after a trailer that are no gzip header end as damaged data.
            in_member = has_member = true;
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            int status = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only says that no progress was possible in this call, so it is not taken
            // as damage.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                error->reason = status == Z_DATA_ERROR && stream.msg ? std::string("damaged data: ") + stream.msg
                                                               : "damaged data";
                is_sound = false;
                break;
            }
            if (!write_all(destination, out.data(), out.size() - stream.avail_out)) {
                *error = {true, "the expanded file cannot be written"};
                is_sound = false;
                break;
            }
            if (status == Z_STREAM_END) {
                in_member = false;
                // The reset leaves next_in and avail_in alone, so the rest of the chunk is read as
                // the next member.
                inflateReset(&stream);
            }
        }
    }
    // The last member may hold data that zlib keeps until output room is
    // given: drain it.
    while (is_sound && in_member) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        int status = inflate(&stream, Z_NO_FLUSH);
        size_t produced = out.size() - stream.avail_out;
        if (!write_all(destination, out.data(), produced)) {
            *error = {true, "the expanded file cannot be written"};
            is_sound = false;
        } else if (status == Z_STREAM_END) {
            in_member = false;
        } else if (produced == 0) {
            // No output and no end means the member needs input that does not exist; `in_member`
            // stays true and the source is reported as cut short below.
            break;
        }
    }
    inflateEnd(&stream);
    // `has_member` is false only when the source had no bytes at all. A file that stops in the
    // middle of a trailer has both flags set and counts as cut short.
    if (is_sound && (in_member || !has_member)) {
        error->reason = has_member ? "the compressed data is cut short" : "the file holds no compressed data";
        return false;
    }
    return is_sound;
}

} // namespace foldex
