// All cells of a grid as one TAB and CR-LF text: rows 1 to the row count,
// columns 1 to the column count. The block starts at 500 bytes and grows by
// the next cell and 500 bytes whenever that cell, a separator or line end
// and the closing NUL would not fit.
#include "controls/grid_cells.h"

#include "forms/forms.h"

#include <cstring>

namespace {

constexpr DWORD EXPORT_BLOCK_STEP = 500;
// The most a cell brings besides its text: a TAB or CR-LF and the NUL.
constexpr DWORD CELL_EXTRA = 3;

class ExportBlock {
public:
    ExportBlock() : m_handle(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, EXPORT_BLOCK_STEP)), m_size(EXPORT_BLOCK_STEP)
    {
    }
    ~ExportBlock()
    {
        if (m_handle)
            GlobalFree(m_handle);
    }
    explicit operator bool() const { return m_handle != 0; }

    // Appends the cell's text; false when memory is short.
    bool append_cell(HWND grid, int column, int row)
    {
        LONG length = grid_library.get_cell_text_length(grid, column, row);
        DWORD cell = length > 0 ? static_cast<DWORD>(length) : 0;
        if (!make_room(cell))
            return false;
        LockedBlock<char> text(m_handle);
        if (!text)
            return false;
        if (cell > 0)
            m_used += grid_library.get_cell_text(grid, column, row, text.get() + m_used, static_cast<int>(cell + 1));
        return true;
    }
    void append(const char* bytes)
    {
        LockedBlock<char> text(m_handle);
        size_t length = std::strlen(bytes);
        std::memcpy(text.get() + m_used, bytes, length);
        m_used += static_cast<DWORD>(length);
    }
    // The finished text; the block is the caller's.
    HGLOBAL release()
    {
        {
            LockedBlock<char> text(m_handle);
            text.get()[m_used] = '\0';
        }
        HGLOBAL handle = m_handle;
        m_handle = 0;
        return handle;
    }

private:
    bool make_room(DWORD cell)
    {
        if (m_used + cell + CELL_EXTRA <= m_size)
            return true;
        DWORD size = m_used + cell + EXPORT_BLOCK_STEP;
        HGLOBAL grown = GlobalReAlloc(m_handle, size, GMEM_MOVEABLE);
        if (!grown)
            return false;
        m_handle = grown;
        m_size = size;
        return true;
    }

    HGLOBAL m_handle;
    DWORD m_size;
    DWORD m_used = 0;
};

} // namespace

HGLOBAL grid_export_all(HWND grid)
{
    ExportBlock block;
    if (!block)
        return 0;
    int rows = grid_library.get_row_count(grid);
    int columns = grid_library.get_column_count(grid);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (!block.append_cell(grid, column, row))
                return 0;
            block.append(column < columns ? "\t" : "\r\n");
        }
    }
    return block.release();
}
