/*
 * Shows a help panel of two pages over the editing screen. showHelp loops: the last key picks the
 * page, drawHelpPage paints the box and its lines, drawFooter adds the two lines at the bottom,
 * and the wait for the next key decides whether to go on. Positions come from HelpPanel, which
 * scales design units to the current screen profile. When the loop ends, redrawAll restores what
 * the panel covered.
 */
#include "screens/help_screens.h"

#include <array>
#include <string>

#include "context/editor_context.h"
#include "device/nearest.h"
#include "ui/editing_view.h"
#include "ui/key_wait.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

// One line of text; rowOffset counts design units down from the panel's top, and HelpPanel::row
// turns it into a screen row.
struct HelpLine {
    int rowOffset;
    const char* text;
};

// The array always has 12 places. A page with fewer lines leaves the others with a null text, so
// lineCount must match the lines given and loops must stop there.
struct HelpPage {
    const char* title;
    const char* otherPageLabel;  // the key the footer asks for
    std::array<HelpLine, 12> lines;
    int lineCount;
};

constexpr const char* kKeysLine = "Keys list : ";

// Row offset 68 of page 2 stays empty, between the clipboard keys and the
// status keys.
constexpr std::array<HelpPage, 2> kPages{{
    {"Help Screen 1",
     "'2'",
     {{{18, kKeysLine},
       {28, "N   : Clear current buffer"},
       {38, "A   : Animate image"},
       {48, "1-3 : Change current buffer"},
       {58, "G   : Change grid"},
       {68, "C   : Change current color"},
       {78, "H   : Roll image horizontally"},
       {88, "V   : Roll image vertically"},
       {98, "X   : Mirror image to x-axis"},
       {108, "Y   : Mirror image to y-axis"},
       {118, "L   : Load image from file"},
       {128, "S   : Save image to file"}}},
     12},
    {"Help Screen 2",
     "'1'",
     {{{18, kKeysLine},
       {28, "Ctrl-C : Copy image to clipboard"},
       {38, "Ctrl-X : Cut image to clipboard"},
       {48, "Ctrl-P : Paste image to buffer"},
       {58, "Ctrl-V : View Buffers and clipboard"},
       {78, "Enter : Change status [draw/move]"},
       {88, "Del   : Change status [delete/move]"},
       {98, "Esc   : Exit"}}},
     8},
}};

struct HelpFooter {
    int rowOffset;
    const char* text;
};
// The first line points to the usage screen of the command line.
constexpr HelpFooter kUsageLine{158, "Use 'C:\\>TESRO2 /H' to get more info"};
// Ten units under the usage line, the same step as between the lines of the list.
constexpr int kNextPageRowOffset = 168;
constexpr const char* kNextPageBefore = "Press ";
constexpr const char* kNextPageAfter = " to see next help screen";

// The panel over the middle of the screen, 240 x 180 on the design screen.
struct HelpPanel {
    int left, top, right, bottom;
    // The 10 is added unscaled. At scale 1 the text starts 20 pixels inside the left edge (120 -
    // 110 + 10), at scaleX 2 it starts 30 inside (240 - 220 + 10).
    int lineStart;
    int textSize;
    double scaleY;

    // The corners are measured from the centre of the screen, so the panel stays centred in each
    // profile. Dividing by 2.0 keeps the half pixel of an odd size until nearest is applied.
    explicit HelpPanel(const ScreenProfile& p)
        : left(nearest(p.screenWidth / 2.0 - 120 * p.scaleX)),
          top(nearest(p.screenHeight / 2.0 - 90 * p.scaleY)),
          right(nearest(p.screenWidth / 2.0 + 120 * p.scaleX)),
          bottom(nearest(p.screenHeight / 2.0 + 90 * p.scaleY)),
          lineStart(nearest(p.screenWidth / 2.0 - 110 * p.scaleX + 10)),
          textSize(nearest(2 * p.scaleY)),
          scaleY(p.scaleY) {}

    // Each row is worked out from the top and not from the row before, so rounding does not add up
    // down the page. At scaleY 1.5, offset 18 lies 27 pixels below the top.
    int row(int rowOffset) const { return nearest(top + rowOffset * scaleY); }
};

// Must run after drawHelpPage, whose filled box would cover these lines.
void drawFooter(EditorContext& ed, const HelpPanel& panel, const HelpPage& page) {
    const DrawTarget t = ed.target();
    drawCentredText(t, panel.left, panel.right, panel.row(kUsageLine.rowOffset), kUsageLine.text, panel.textSize, 15);
    const std::string next = std::string(kNextPageBefore) + page.otherPageLabel + kNextPageAfter;
    drawCentredText(t, panel.left, panel.right, panel.row(kNextPageRowOffset), next, panel.textSize, 15);
}

// Keeps showHelp's loop going, and limits the key there to two values, so that whatever is not "1"
// means page 2.
bool isPageKey(const std::string& key) {
    return key == "1" || key == "2";
}

}  // namespace

// page is 1 or 2. For another number at() throws std::out_of_range; 0 becomes a huge index through
// the cast and throws too.
void drawHelpPage(EditorContext& ed, int page) {
    const HelpPanel panel(ed.profile);
    const HelpPage& shown = kPages.at(static_cast<size_t>(page - 1));
    ScreenDevice& s = ed.screen;
    // The fill comes first because it wipes the page shown before; page 1 has more lines than page
    // 2, and they would otherwise show through.
    s.fillBox(panel.left, panel.top, panel.right, panel.bottom, 5);
    s.drawBox(panel.left, panel.top, panel.right, panel.bottom, 13);
    const DrawTarget t = ed.target();
    drawCentredText(t, panel.left, panel.right, panel.row(5), shown.title, panel.textSize, 15);
    for (int i = 0; i < shown.lineCount; ++i) {
        const HelpLine& line = shown.lines[static_cast<size_t>(i)];
        drawText(t, panel.lineStart, panel.row(line.rowOffset), line.text, panel.textSize, 15);
    }
}

void showHelp(EditorContext& ed) {
    const HelpPanel panel(ed.profile);
    // Starting with a page key brings up page 1 without waiting for a key.
    std::string pageKey = "1";
    while (isPageKey(pageKey)) {
        const int page = pageKey == "1" ? 1 : 2;
        drawHelpPage(ed, page);
        drawFooter(ed, panel, kPages[static_cast<size_t>(page - 1)]);
        // A click ends the help as any key but a page number does.
        pageKey = nextKeyOrPress(ed.screen).key;
    }
    // The panel was painted straight over the editing view, so the view is drawn anew before
    // returning.
    redrawAll(ed);
}

}  // namespace tessaro
