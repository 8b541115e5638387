// Expanding run-length coded DIB bits. A code is a byte pair: a count above
// 0 repeats the second byte (for 4 bits, its two pixels in turn); a count of
// 0 escapes: 0 ends the line, 1 ends the picture, 2 moves right and up by
// the next two bytes, and 3 or more is that many literal pixels, padded to
// a whole 16-bit word.
#include "forms/picture_run_length.h"

namespace {

constexpr BYTE ESCAPE = 0;
constexpr BYTE END_OF_LINE = 0;
constexpr BYTE END_OF_PICTURE = 1;
constexpr BYTE DELTA = 2;

class RowWriter {
public:
    RowWriter(int bit_count, int width, int height, BYTE* rows, size_t row_bytes)
        : m_bit_count(bit_count), m_width(width), m_height(height), m_rows(rows), m_row_bytes(row_bytes)
    {
    }

    void put(BYTE index)
    {
        if (m_x < m_width && m_y < m_height) {
            BYTE* row = m_rows + m_row_bytes * static_cast<size_t>(m_y);
            if (m_bit_count == 8) {
                row[m_x] = index;
            } else {
                BYTE& pair = row[m_x / 2];
                pair = (m_x % 2) ? static_cast<BYTE>((pair & 0xF0) | (index & 0x0F))
                                 : static_cast<BYTE>((pair & 0x0F) | (index << 4));
            }
        }
        ++m_x;
    }
    void next_line()
    {
        m_x = 0;
        ++m_y;
    }
    void move(int right, int up)
    {
        m_x += right;
        m_y += up;
    }
    bool is_past_end() const { return m_y >= m_height; }

private:
    int m_bit_count;
    int m_width;
    int m_height;
    BYTE* m_rows;
    size_t m_row_bytes;
    int m_x = 0;
    int m_y = 0; // rows counted from the bottom
};

// The pixel `i` of a run or literal byte: for 4 bits the high nibble first.
BYTE pixel_of(BYTE value, int bit_count, int i)
{
    if (bit_count == 8)
        return value;
    return (i % 2) ? static_cast<BYTE>(value & 0x0F) : static_cast<BYTE>(value >> 4);
}

} // namespace

bool is_run_length_dib(const BITMAPINFOHEADER& header)
{
    return header.biHeight > 0 && ((header.biCompression == BI_RLE8 && header.biBitCount == 8) ||
                                   (header.biCompression == BI_RLE4 && header.biBitCount == 4));
}

void expand_run_length_rows(std::span<const BYTE> codes, int bit_count, int width, int height, BYTE* rows,
                            size_t row_bytes)
{
    RowWriter writer(bit_count, width, height, rows, row_bytes);
    size_t at = 0;
    while (at + 2 <= codes.size() && !writer.is_past_end()) {
        BYTE count = codes[at];
        BYTE value = codes[at + 1];
        at += 2;
        if (count != ESCAPE) {
            for (int i = 0; i < count; ++i)
                writer.put(pixel_of(value, bit_count, i));
            continue;
        }
        if (value == END_OF_LINE) {
            writer.next_line();
        } else if (value == END_OF_PICTURE) {
            return;
        } else if (value == DELTA) {
            if (at + 2 > codes.size())
                return;
            writer.move(codes[at], codes[at + 1]);
            at += 2;
        } else {
            size_t literal_bytes = bit_count == 8 ? value : (value + 1u) / 2;
            for (int i = 0; i < value; ++i) {
                size_t byte = at + (bit_count == 8 ? static_cast<size_t>(i) : static_cast<size_t>(i) / 2);
                if (byte >= codes.size())
                    return;
                writer.put(pixel_of(codes[byte], bit_count, i));
            }
            at += (literal_bytes + 1) / 2 * 2;
        }
    }
}
