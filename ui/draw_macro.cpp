#include "ui/draw_macro.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "device/device_error.h"
#include "device/screen_device.h"

namespace tessaro {

namespace {

constexpr int kSmallest = -32768;
constexpr int kLargest = 32767;

[[noreturn]] void illegal() {
    throw DeviceError(kIllegalFunctionCall);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == ';';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

struct Step {
    int dx, dy;
};

std::optional<Step> stepOf(char command) {
    switch (command) {
    case 'u': return Step{0, -1};
    case 'd': return Step{0, 1};
    case 'l': return Step{-1, 0};
    case 'r': return Step{1, 0};
    case 'e': return Step{1, -1};
    case 'f': return Step{1, 1};
    case 'g': return Step{-1, 1};
    case 'h': return Step{-1, -1};
    default: return std::nullopt;
    }
}

// Lines that reach farther than this beyond the screen are cut to a box
// this much larger than the screen before they are drawn, so that no move
// makes the device walk millions of pixels off the screen. Nearer lines are
// drawn as they are, pixel for pixel as drawLine draws them.
constexpr double kMargin = 1024;

// The part of the line inside the box (Liang-Barsky); false when none is.
bool clipToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right, double bottom) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const std::pair<double, double> edges[] = {{-dx, x0 - left}, {dx, right - x0}, {-dy, y0 - top}, {dy, bottom - y0}};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx, y0 = sy + t0 * dy;
    x1 = sx + t1 * dx, y1 = sy + t1 * dy;
    return true;
}

void drawClipped(ScreenDevice& screen, double x0, double y0, double x1, double y1, std::optional<int> colour) {
    const double left = -kMargin, top = -kMargin;
    const double right = screen.width() - 1 + kMargin, bottom = screen.height() - 1 + kMargin;
    auto inside = [&](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
    if (!(inside(x0, y0) && inside(x1, y1)) && !clipToBox(x0, y0, x1, y1, left, top, right, bottom)) return;
    screen.drawLine(x0, y0, x1, y1, colour);
}

// Reads a macro text command by command. The first pass only checks it; the
// second, over a text the first accepted, draws.
class MacroReader {
public:
    MacroReader(std::string_view text, std::span<const MacroVariable> variables) : text_(text), variables_(variables) {}

    void run(ScreenDevice* screen, MacroPen& pen) {
        for (;;) {
            skipBlanks();
            if (atEnd()) return;
            command(screen, pen);
        }
    }

private:
    bool atEnd() const { return at_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    void skipBlanks() {
        while (!atEnd() && isBlank(text_[at_])) ++at_;
    }
    // The next character after blanks, lower case, taken; '\0' at the end.
    char take() {
        skipBlanks();
        return atEnd() ? '\0' : lower(text_[at_++]);
    }
    // After blanks: does a number (digits or a named value) follow?
    bool numberFollows() {
        skipBlanks();
        return isDigit(peek()) || peek() == '=';
    }

    // Digits, or "=" and a name: the value is checked against the range.
    int number(int smallest = kSmallest, int largest = kLargest) {
        skipBlanks();
        long value = 0;
        if (peek() == '=') {
            ++at_;
            value = namedValue();
        } else {
            if (!isDigit(peek())) illegal();
            while (isDigit(peek())) {
                value = value * 10 + (text_[at_++] - '0');
                if (value > -static_cast<long>(kSmallest)) illegal();
            }
        }
        if (value < smallest || value > largest) illegal();
        return static_cast<int>(value);
    }

    int namedValue() {
        skipBlanks();
        const size_t start = at_;
        if (!isLetter(peek())) illegal();
        while (isLetter(peek()) || isDigit(peek())) ++at_;
        const std::string_view name = text_.substr(start, at_ - start);
        if (peek() == ';') ++at_;
        for (const MacroVariable& v : variables_)
            if (sameName(v.name, name)) return v.value;
        illegal();
    }

    // A coordinate of m: a number, with a sign when the move is relative.
    int coordinate(bool& signed_) {
        skipBlanks();
        const char c = peek();
        signed_ = c == '+' || c == '-';
        if (!signed_) return number();
        ++at_;
        const int magnitude = number(kSmallest, -kSmallest);
        const long value = c == '-' ? -static_cast<long>(magnitude) : magnitude;
        if (value < kSmallest || value > kLargest) illegal();
        return static_cast<int>(value);
    }

    void command(ScreenDevice* screen, MacroPen& pen) {
        bool blind = false, back = false;
        char c = take();
        while (c == 'b' || c == 'n') {
            (c == 'b' ? blind : back) = true;
            c = take();
        }
        const bool prefixed = blind || back;
        if (const auto step = stepOf(c)) {
            const int count = numberFollows() ? number() : 1;
            const double d = count * pen.scale / 4.0;
            move(screen, pen, pen.x + step->dx * d, pen.y + step->dy * d, blind, back);
            return;
        }
        if (c == 'm') {
            bool relative = false, ySigned = false;
            const int x = coordinate(relative);
            if (take() != ',') illegal();
            const int y = coordinate(ySigned);
            const double unit = pen.scale / 4.0;
            if (relative) move(screen, pen, pen.x + x * unit, pen.y + y * unit, blind, back);
            else move(screen, pen, x, y, blind, back);
            return;
        }
        if (prefixed) illegal();  // b and n belong to a move
        switch (c) {
        case 'c': {
            const int colour = number(0, 255);
            if (screen) pen.colour = colour;
            return;
        }
        case 's': {
            const int scale = number(1, 255);
            if (screen) pen.scale = scale;
            return;
        }
        case 'p': {
            const int paint = number(0, 255);
            if (take() != ',') illegal();
            const int border = number(0, 255);
            if (screen) screen->floodFill(pen.x, pen.y, paint, border);
            return;
        }
        default: illegal();
        }
    }

    void move(ScreenDevice* screen, MacroPen& pen, double x, double y, bool blind, bool back) {
        if (!screen) return;
        if (!blind) drawClipped(*screen, pen.x, pen.y, x, y, pen.colour);
        if (!back) pen.x = x, pen.y = y;
    }

    std::string_view text_;
    std::span<const MacroVariable> variables_;
    size_t at_ = 0;
};

}  // namespace

void drawMacro(ScreenDevice& screen, MacroPen& pen, std::string_view text, std::span<const MacroVariable> variables) {
    MacroPen unchanged = pen;
    MacroReader(text, variables).run(nullptr, unchanged);
    MacroReader(text, variables).run(&screen, pen);
}

}  // namespace tessaro
