#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaro {

// The 80 x 25 text screen of mode 0: code page 437 characters with a colour
// each, and a cursor whose rows and columns count from 1.
class TextScreen {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    struct Cell {
        uint8_t ch = ' ';
        uint8_t colour = 7;
    };

    TextScreen() { clear(); }

    void clear();
    void setCursor(int row, int column);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

    // Writes bytes at the cursor, wrapping at column 80 and scrolling at the
    // bottom; a line end moves to column 1 of the next row.
    void print(const std::string& text, bool lineEnd, uint8_t colour);

    const Cell& cell(int row, int column) const { return cells_[(row - 1) * kColumns + (column - 1)]; }

    // One row as UTF-8 with trailing blanks removed.
    std::string lineUtf8(int row) const;

    // The rows that hold output: up to the cursor's row, or the row before it
    // when the cursor stands at the start of an empty line.
    int usedRows() const;

private:
    void newLine();
    std::vector<Cell> cells_ = std::vector<Cell>(kColumns * kRows);
    int row_ = 1;
    int column_ = 1;
};

}  // namespace tessaro
