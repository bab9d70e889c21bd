#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "device/frontend.h"
#include "device/terminal/raw_terminal.h"
#include "device/terminal/terminal_keys.h"
#include "device/text_screen.h"

namespace tessaro {

// The text screen on the user's terminal, as a command-line program's
// output: its rows go out as UTF-8 lines below what the terminal showed
// before, which stays in the scrollback. In place, for a screen that waits
// for keys, the rows are drawn once and then redrawn where they stand at
// every poll that finds them changed, with the keyboard raw for as long as
// the front end lives. Nothing else is shown: there is no graphics screen.
class TerminalFrontend : public Frontend {
public:
    // out takes the text; keys come from keyboardFd (-1: none, and every poll
    // finds the input ended). inPlace needs a terminal on both sides (see
    // redrawsInPlace); the keyboard is raw from here on.
    TerminalFrontend(std::ostream& out, int keyboardFd, bool inPlace);

    // The text screen this front end shows.
    void attach(const TextScreen& text) { text_ = &text; }

    // Draws the text screen when it changed (in place), then waits up to one
    // tenth of a second for a key. When the input has ended or the terminal
    // can no longer be written, the key is Esc and stands for a close.
    InputEvent pollInput(Framebuffer& screen) override;
    bool keyWasClose() const override { return closed_; }
    bool shiftHeld() override { return false; }
    // The local time of day.
    double secondsToday() override;
    void modeChanged(int, Framebuffer&) override {}
    void presentFrame(Framebuffer&) override;

    // The program has ended: the text screen as it stands, drawn over the
    // rows shown in place or else written out as lines. The terminal's
    // cursor is left on the line below.
    void finish();

    // Code page 437 text written as UTF-8 lines, bypassing the text screen.
    void printLines(const std::vector<std::string>& lines);

    static constexpr int kPollWaitMs = 100;

private:
    std::vector<std::string> screenLines() const;
    void drawInPlace();

    std::ostream& out_;
    int keyboardFd_;
    std::optional<RawTerminal> raw_;
    TerminalKeyDecoder keys_;
    const TextScreen* text_ = nullptr;
    std::vector<std::string> shown_;
    bool drawn_ = false;
    bool closed_ = false;
};

// Whether a text screen can be redrawn in place: keyboardFd and outputFd are
// both a terminal, one that understands cursor movement and holds the
// 80 x 25 screen (a terminal that reports no size is taken to).
bool redrawsInPlace(int keyboardFd, int outputFd);

// The UTF-8 form of code page 437 text; NUL shows as a blank.
std::string utf8FromCp437(const std::string& text);

}  // namespace tessaro
