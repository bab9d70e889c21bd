#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/framebuffer.h"
#include "device/frontend.h"
#include "device/graphics_array.h"
#include "device/mode_table.h"
#include "device/text_picture.h"
#include "device/text_screen.h"

namespace tessaro {

// How a put picture meets the screen under it, as BASIC's PUT: PSET covers
// it, XOR (the default), AND and OR combine each pixel's colour number with
// the one under it, bit by bit.
enum class PutManner { Pset, Xor, And, Or };

// The screen the editor draws on, as the old graphics adapter offered it:
// modes 0 (text), 7, 8, 9, 12 and 13, drawing with real coordinates turned
// into pixels halves-to-even, clipping at the screen's edges, capture and put
// of rectangles, text cells, the keyboard, the clock and random numbers.
// Failures throw DeviceError.
class ScreenDevice {
public:
    explicit ScreenDevice(Frontend& frontend) : frontend_(frontend) {}

    // Modes 0, 7, 8, 9, 12 and 13; any other is error 5. Clears the screen.
    void setMode(int mode);
    void clearScreen();
    int mode() const { return mode_; }
    int width() const { return screen_.width(); }
    int height() const { return screen_.height(); }
    const ModeFacts& facts() const { return *facts_; }
    int bitsPerPixel() const { return facts_->bitsPerPixel(); }
    int planes() const { return facts_->planes(); }

    // Drawing calls that name no colour use the text colour.
    void drawLine(double x1, double y1, double x2, double y2, std::optional<int> colour = {});
    void drawBox(double x1, double y1, double x2, double y2, std::optional<int> colour = {});
    void fillBox(double x1, double y1, double x2, double y2, std::optional<int> colour = {});
    void setPixel(double x, double y, std::optional<int> colour = {});
    // fillBox and setPixel for corners that are whole pixels already, as a
    // grid's cells are: the same pixels, without rounding every coordinate.
    void fillPixelBox(int x1, int y1, int x2, int y2, int colour);
    void setPixelAt(int x, int y, int colour);
    // drawLine and drawBox for ends that are whole pixels already.
    void drawPixelLine(int x1, int y1, int x2, int y2, int colour);
    void drawPixelBox(int x1, int y1, int x2, int y2, int colour);
    // A row of boxes of one size, the first from (x1, y1) to (x2, y2) and each
    // next one pitch pixels to its right, box i in colours[i]: the pixels
    // fillPixelBox gives box by box, with the change recorded once.
    void fillBoxRow(int x1, int y1, int x2, int y2, int pitch, std::span<const int> colours);
    // setPixelAt of colours[i] at (x + i, y) for each i in turn.
    void setPixelRow(int x, int y, std::span<const int> colours);
    // Colour of a pixel; off the screen it reads 0.
    int getPixel(double x, double y) const;
    void floodFill(double x, double y, int paint, int border);

    // Error 5 when the rectangle is not wholly on the screen or the array is
    // too small for it; nothing is stored then.
    void captureRect(double x1, double y1, double x2, double y2, GraphicsArray& array) const;
    // Error 5 when the image would not lie wholly on the screen or the array
    // holds no drawable image; nothing is drawn then.
    void putImage(double x, double y, const GraphicsArray& array, PutManner manner);

    void setTextCursor(int row, int column);
    // Where the next printed character goes, counting from 1.
    int textCursorRow() const { return mode_ == 0 ? text_.cursorRow() : textRow_; }
    int textCursorColumn() const { return mode_ == 0 ? text_.cursorColumn() : textColumn_; }
    void printText(const std::string& text, bool lineEnd = true);
    void setTextColor(int colour);
    int textColor() const { return textColour_; }
    // Prints picture with its first "##.#" field replaced by value.
    void printFormatted(const std::string& picture, double value, bool lineEnd = true);
    int textRows() const;
    int textColumns() const;

    // The next key or pointer event; empty when none waits.
    // While set, the text screen of mode 0 is shown as a graphics mode is:
    // the device keeps it drawn as a 640 x 400 picture (TextPicture), which
    // the front end gets in place of the empty screen of mode 0, so that the
    // window and the page show it and take its keys. A BASIC run sets it;
    // unset (as at the start), mode 0 is the text screen that a command-line
    // program leaves to the terminal, and the window hides.
    void showTextScreen(bool shown);
    bool textScreenShown() const { return textShown_; }
    // The picture the front end is given: the shown text screen's in mode 0
    // while it is shown (drawn up to date first), else the graphics screen.
    const Framebuffer& shownPicture() { return frontPicture(); }

    InputEvent pollInput();
    // The next key, for the waits that take no pointer: a pointer event
    // passes as a poll that found no key.
    std::string pollKey() { return pollInput().key; }
    bool keyWasClose() const { return frontend_.keyWasClose(); }
    void awaitingCommand() { frontend_.awaitingCommand(); }
    bool shiftHeld() { return frontend_.shiftHeld(); }
    double secondsToday() { return frontend_.secondsToday(); }
    void presentFrame() { frontend_.presentFrame(frontPicture()); }

    void seedRandom(double value);
    double randomUnit();

    const Framebuffer& framebuffer() const { return screen_; }
    const TextScreen& textScreen() const { return text_; }

private:
    uint8_t mask(std::optional<int> colour) const;
    uint8_t mask(int colour) const { return static_cast<uint8_t>(colour & (facts_->colours - 1)); }
    void plot(int x, int y, uint8_t colour) {
        if (screen_.contains(x, y)) screen_.put(x, y, colour);
    }
    void fillClipped(int x0, int y0, int x1, int y1, uint8_t colour);
    void lineBetween(int x, int y, int xe, int ye, uint8_t colour);
    void boxBetween(int a, int b, int p, int q, uint8_t colour);
    void drawCharCell(uint8_t ch);
    bool pictureOfText() const { return mode_ == 0 && textShown_; }
    // The text's picture is drawn when a front end is to see it, not at each
    // print: a program that scrolls line after line is drawn once a poll.
    Framebuffer& frontPicture() {
        if (!pictureOfText()) return screen_;
        if (textPictureStale_) textPictureCells_.update(text_, textPicture_);
        textPictureStale_ = false;
        return textPicture_;
    }
    void textChanged() { textPictureStale_ = pictureOfText(); }

    Frontend& frontend_;
    Framebuffer screen_;
    TextScreen text_;
    bool textShown_ = false;
    bool textPictureStale_ = false;
    Framebuffer textPicture_;
    TextPicture textPictureCells_;
    int mode_ = 0;
    const ModeFacts* facts_ = modeFacts(0);
    int textColour_ = 15;
    int textRow_ = 1;
    int textColumn_ = 1;
    uint32_t randomState_ = 0x50000;

    // Work lists of floodFill, kept between fills so that once they have grown
    // to the largest region met a fill allocates nothing.
    struct FillSeed {
        int x, y;
    };
    struct FillSpan {
        int y, left, right;
    };
    std::vector<FillSeed> fillSeeds_;
    std::vector<FillSpan> fillSpans_;
    // One row of pixels on their way to the screen, as wide as the screen.
    std::vector<uint8_t> rowColours_;
};

}  // namespace tessaro
