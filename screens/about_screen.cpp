/*
 * Prints the about text: the header block, a fixed note and one message drawn at random. showAbout
 * seeds the generator from the clock, clears the screen and turns a random number into an entry
 * number through programMessageFor, which counts from 1. The messages keep their CR LF in the
 * table and lose it only when printed.
 */
#include "screens/about_screen.h"

#include <cmath>
#include <string_view>

#include "device/screen_device.h"
#include "screens/header_block.h"

namespace tessaro {

namespace {

// Lines 6 to 20 of the about text, after the header block.
constexpr const char* kAboutNote[] = {
    "Dear pupils,",
    "",
    "this editor was made for you, who write animation programs in BASIC.",
    "Typing a sprite into DATA lines by hand is slow and full of mistakes, so",
    "Tessaro lets you paint the shape cell by cell and writes the program for",
    "you: one PUT, and your shape is on the screen.",
    "",
    "Version 2.0 grew out of your wishes in class: three buffers and a",
    "clipboard, rolling and mirroring, the animate mode, a larger grid and the",
    "screen with 256 colours.",
    "",
    "If you meet a serious error (a lost shape, a file that will not load, a",
    "hang), please tell the Tessaro team through the project's issue tracker",
    "and say which keys you pressed just before it happened.",
    "                                               Have fun, the Tessaro team",
};
static_assert(std::size(kAboutNote) == 15);

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

// The table is built at the first call and lives until the program ends, so references into it
// stay valid. Too few entries would still compile and leave empty strings at the end, so the count
// must be kept in step by hand.
const std::array<std::string, kProgramMessageCount>& programMessages() {
    // 130 is the e with an acute accent.
    static const std::array<std::string, kProgramMessageCount> messages{
        "Oink... oink...\r\n",
        "Grounk... grounk...\r\n",
        "Glek... glek...\r\n",
        "Grrr....\r\n",
        "Huahahaha...\r\n",
        "Maed\x82... maed\x82...\r\n",
        "Hik...\r\n",
        "##@@#*!!!@#\r\n",
        "[the Tessaro team]\r\n",
        "tesro2 v2.0\r\n",
        "#tessaro\r\n",
        "~/shapes/ROCKET.BAS\r\n",
        ":-)\r\n",
        ":-(\r\n",
        "genki des' ka?\r\n",
        "Woah...woah...\r\n",
        "Tessaro Ver 2.0 (c) 2026\r\n",
        "-- the Tessaro team",
    };
    return messages;
}

// 0 gives 1, 0.5 gives 10 and 0.99 gives 18 (floor of 17.82, plus 1). An r of 1 would give 19,
// past the table, so r must stay below 1.
int programMessageFor(double r) {
    return static_cast<int>(std::floor(r * kProgramMessageCount)) + 1;
}

void showAbout(ScreenDevice& screen) {
    // Must come before randomUnit below, or the choice would not depend on the clock.
    screen.seedRandom(screen.secondsToday());
    screen.clearScreen();
    const std::string& message = programMessages()[programMessageFor(screen.randomUnit()) - 1];
    for (const std::string& line : headerBlock()) screen.printText(line);
    for (const char* line : kAboutNote) screen.printText(line);
    screen.printText("");
    // The false leaves the line open, so the message follows on the same line.
    screen.printText("Program message: ", false);
    // The text screen shows every byte it is given, so the message's CR LF
    // is printed as the line end it stands for.
    const std::string_view text = message;
    if (text.ends_with(kLineEnd)) {
        // Without its CR LF the text goes through the ordinary call, which ends the line itself:
        // of the 8 characters of "Hik...\r\n", 6 are printed.
        screen.printText(std::string(text.substr(0, text.size() - kLineEnd.size())));
    } else {
        // The last entry has no line end of its own, so the line is left open.
        screen.printText(message, false);
    }
}

}  // namespace tessaro
