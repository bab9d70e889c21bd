/*
 * Prints a program's closing message on the bottom text row, borrowing the text colour.
 */
#include "editor/end_line.h"

#include <string>

#include "basic/program_run.h"
#include "device/screen_device.h"

namespace tessaro {

namespace {

constexpr int kEndLineColour = 15;

}  // namespace

void showEndLine(ScreenDevice& screen, const BasicEnd& end) {
    const int colour = screen.textColor();
    const auto columns = static_cast<std::size_t>(screen.textColumns());
    screen.setTextCursor(screen.textRows(), 1);
    screen.setTextColor(kEndLineColour);
    // substr leaves a message shorter than the row whole.
    screen.printText(end.message.substr(0, columns), false);
    screen.setTextColor(colour);
}

}  // namespace tessaro
