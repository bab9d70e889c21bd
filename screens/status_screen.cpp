/*
 * Draws a panel of current editor settings over the editing view and holds it until the user
 * reacts. A fixed table gives the place, label and kind of value of each line, and the values are
 * read from the editor context while the lines are drawn. Nothing beneath the panel is saved, so
 * the closing redraw is what removes it.
 */
#include "screens/status_screen.h"

#include <array>
#include <string>

#include "context/editor_context.h"
#include "device/nearest.h"
#include "model/number_text.h"
#include "ui/editing_view.h"
#include "ui/key_wait.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

constexpr const char* kTitle = "STATUS";

// Which value a line shows.
enum class Shown { GridCols, GridRows, Status, Colour, Buffer, CursorX, CursorY, Mode };

struct StatusLine {
    int rowOffset;
    const char* label;
    Shown value;
};

// A number follows its label with the blank of its conversion, and the
// status label ends in two blanks, so the word starts where the digits do.
// Row offsets 58 and 82 stay empty to set the cursor lines and the mode line
// apart.
constexpr std::array<StatusLine, 8> kLines{{
    {18, "Grid X         : ", Shown::GridCols},
    {26, "Grid Y         : ", Shown::GridRows},
    {34, "Status         :  ", Shown::Status},
    {42, "Current color  : ", Shown::Colour},
    {50, "Current buffer : ", Shown::Buffer},
    {66, "X Position     : ", Shown::CursorX},
    {74, "Y Position     : ", Shown::CursorY},
    {90, "Screen Mode    : ", Shown::Mode},
}};

// Move is also the fallback, so a value outside the three cases still gives a word.
const char* statusWord(EditStatus status) {
    switch (status) {
    case EditStatus::Draw: return "Draw";
    case EditStatus::Delete: return "Delete";
    case EditStatus::Move: break;
    }
    return "Move";
}

std::string valueText(const EditorContext& ed, Shown value) {
    const EditorState& st = ed.state;
    switch (value) {
    case Shown::GridCols: return numberText(st.gridCols);
    case Shown::GridRows: return numberText(st.gridRows);
    case Shown::Status: return statusWord(st.editStatus);
    case Shown::Colour: return numberText(st.currentColour);
    case Shown::Buffer: return numberText(st.currentBuffer);
    case Shown::CursorX: return numberText(st.cursorX);
    case Shown::CursorY: return numberText(st.cursorY);
    case Shown::Mode: break;
    }
    // The requested mode can differ from the screen mode in use: command tail 1 shows 1 here on
    // the mode 7 screen.
    return numberText(ed.profile.requestedMode);
}

}  // namespace

void showStatus(EditorContext& ed) {
    const ScreenProfile& p = ed.profile;
    // The panel is centred and scaled from its middle. At 640 x 480 with scales 2 and 2.4 it spans
    // 160 to 480 across and 96 to 384 down; lines start at 320 - 140 + 10 = 190, the 10 being
    // unscaled, and the text size is 4.8 rounded to 5.
    const int left = nearest(p.screenWidth / 2.0 - 80 * p.scaleX);
    const int top = nearest(p.screenHeight / 2.0 - 60 * p.scaleY);
    const int right = nearest(p.screenWidth / 2.0 + 80 * p.scaleX);
    const int bottom = nearest(p.screenHeight / 2.0 + 60 * p.scaleY);
    const int lineStart = nearest(p.screenWidth / 2.0 - 70 * p.scaleX + 10);
    const int size = nearest(2 * p.scaleY);
    // Adds to the already rounded top, so offset 18 gives 96 + 43.2, row 139.
    const auto row = [&](int rowOffset) { return nearest(top + rowOffset * p.scaleY); };

    ScreenDevice& s = ed.screen;
    s.fillBox(left, top, right, bottom, 5);
    s.drawBox(left, top, right, bottom, 13);
    const DrawTarget t = ed.target();
    drawCentredText(t, left, right, row(5), kTitle, size, 15);
    for (const StatusLine& line : kLines)
        drawText(t, lineStart, row(line.rowOffset), line.label + valueText(ed, line.value), size, 15);

    waitKeyOrPress(s);
    // Also resets buffer, colour, cursor, edit status and the clipboard's image flag; the grid
    // size stays.
    redrawAll(ed);
}

}  // namespace tessaro
