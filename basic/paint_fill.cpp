#include "basic/paint_fill.h"

#include <vector>

namespace tessaro {

namespace {

// An interval of a scanline still to fill, and the way the fill came to it
// (0 at the start, else +1 down or -1 up).
struct Interval {
    int left, right, y, direction;
};

class SolidFill {
public:
    SolidFill(ScreenDevice& screen, int fill, int border)
        : screen_(screen), fill_(fill), border_(border), width_(screen.width()), height_(screen.height()) {}

    void run(int x, int y) {
        pending_.push_back({x, x, y, 0});
        while (!pending_.empty()) {
            const Interval at = pending_.back();
            pending_.pop_back();
            int left = at.left, right = at.right;
            while (left - 1 >= 0 && pixel(left - 1, at.y) != border_) --left;
            while (right + 1 < width_ && pixel(right + 1, at.y) != border_) ++right;
            if (at.direction == 0) {
                if (at.y + 1 < height_) look(left, right, at.y + 1, 1);
                if (at.y - 1 >= 0) look(left, right, at.y - 1, -1);
            } else {
                const int onward = at.y + at.direction, back = at.y - at.direction;
                if (onward >= 0 && onward < height_) look(left, right, onward, at.direction);
                // Where the interval grew past its seed, the fill turns a corner.
                if (back >= 0 && back < height_) {
                    look(left, at.left - 1, back, -at.direction);
                    look(at.right + 1, right, back, -at.direction);
                }
            }
            screen_.fillPixelBox(left, at.y, right, at.y, fill_);
        }
    }

private:
    int pixel(int x, int y) const { return screen_.getPixel(x, y); }

    // Queues each run of [left, right] on scanline y between border pixels,
    // unless it is all of the fill colour already.
    void look(int left, int right, int y, int direction) {
        int x = left;
        while (x <= right) {
            int end = x;
            bool allFill = true;
            while (end <= right) {
                const int c = pixel(end, y);
                if (c == border_) break;
                allFill = allFill && c == fill_;
                ++end;
            }
            if (end > x && !allFill) pending_.push_back({x, end - 1, y, direction});
            x = end + 1;
        }
    }

    ScreenDevice& screen_;
    int fill_, border_, width_, height_;
    std::vector<Interval> pending_;
};

}  // namespace

void paintSolid(ScreenDevice& screen, int x, int y, int fill, int border) {
    if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) return;
    if (screen.getPixel(x, y) == border) return;
    SolidFill(screen, fill, border).run(x, y);
}

}  // namespace tessaro
