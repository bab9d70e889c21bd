#pragma once

namespace tessaro {

struct EditorContext;

// Repaints cell (x, y) of the current buffer: its interior in the grid,
// leaving the grid lines alone, and its preview pixel, both in its colour;
// an empty cell with the onion skin on gets its dot.
void drawCell(EditorContext& ed, int x, int y);

// drawCell over every cell of the active area, row by row.
void redrawCells(EditorContext& ed);

}  // namespace tessaro
