/*
 * Writes the help for the command line on the text screen: the cursor goes to the top left, then
 * the header block's lines and the parameter table are printed in that order, one printText call
 * for each.
 */
#include "screens/usage_screen.h"

#include "device/screen_device.h"
#include "screens/header_block.h"

namespace tessaro {

namespace {

constexpr const char* kUsageLines[] = {
    "",
    "Parameters list : ",
    "/?  : show this help screen",
    "/a  : about TESRO",
    "/k  : TESRO keys list",
    "/n  : start TESRO with screen n mode",
    "      n is a number :",
    "      1  : 320 x 200,   4 colors",
    "      7  : 320 x 200,  16 colors",
    "      8  : 640 x 200,  16 colors",
    "      9  : 640 x 350,  16 colors",
    "      12 : 640 x 480,  16 colors <default>",
    "      13 : 320 x 200, 256 colors",
};

}  // namespace

void showUsage(ScreenDevice& screen) {
    // Starting from row 1 keeps the header and the table on the same rows whatever was printed
    // before.
    screen.setTextCursor(1, 1);
    for (const std::string& line : headerBlock()) screen.printText(line);
    for (const char* line : kUsageLines) screen.printText(line);
}

}  // namespace tessaro
