#include "tests/soak/pointer_gestures.h"

#include <algorithm>
#include <cmath>

#include "device/headless/key_script.h"
#include "tests/soak/key_vocabulary.h"
#include "tests/soak/random.h"

namespace tessaro::soak {

// The grid's room on the screen, whatever its size: from 100 to 20 design
// pixels short of the right edge across, from 30 to 20 short of the bottom
// down. A grid of fewer rows or columns leaves some of it bare, which a
// press there finds off the grid.
PointerWriter::PointerWriter(PointerScreen screen)
    : screen_(screen),
      gridLeft_(100 * std::max(1, screen.width / 320)),
      gridTop_(static_cast<int>(std::lround(30 * screen.height / 200.0))),
      gridRight_(screen.width - 20 * std::max(1, screen.width / 320)),
      gridBottom_(static_cast<int>(std::lround(screen.height - 20 * screen.height / 200.0))),
      cell_(std::max(2, (gridBottom_ - gridTop_) / 25)) {}

std::string PointerWriter::token(const char* action, Point p) {
    return std::string(action) + ":" + std::to_string(p.x) + "," + std::to_string(p.y);
}

PointerWriter::Point PointerWriter::onGrid(Random& r) const {
    return {static_cast<int>(r.between(gridLeft_, gridRight_)), static_cast<int>(r.between(gridTop_, gridBottom_))};
}

PointerWriter::Point PointerWriter::onScreen(Random& r) const {
    return {static_cast<int>(r.below(screen_.width)), static_cast<int>(r.below(screen_.height))};
}

// Past an edge: a window bar or a drag out of the picture, now and then as
// far as a script can say.
PointerWriter::Point PointerWriter::beyond(Random& r) const {
    if (r.chance(10)) {
        const auto far = [&r] {
            return static_cast<int>(r.chance(50) ? kMostPointerCoordinate : -kMostPointerCoordinate);
        };
        return {r.chance(50) ? far() : static_cast<int>(r.below(screen_.width)),
                r.chance(50) ? far() : static_cast<int>(r.below(screen_.height))};
    }
    Point p = onScreen(r);
    const long margin = r.between(1, 60);
    switch (r.below(4)) {
    case 0: p.x = static_cast<int>(-margin); break;
    case 1: p.x = static_cast<int>(screen_.width - 1 + margin); break;
    case 2: p.y = static_cast<int>(-margin); break;
    default: p.y = static_cast<int>(screen_.height - 1 + margin); break;
    }
    return p;
}

PointerWriter::Point PointerWriter::anywhere(Random& r) const {
    const long roll = r.below(100);
    if (roll < 60) return onGrid(r);
    if (roll < 85) return onScreen(r);
    return beyond(r);
}

// A short step of a slow drag, within about two cells, or a long jump of a
// fast one.
PointerWriter::Point PointerWriter::stepFrom(Random& r, Point from) const {
    const long roll = r.below(100);
    if (roll < 70) {
        const long reach = r.chance(50) ? cell_ / 2 + 1 : 2 * cell_;
        const auto near = [&](int c) {
            return static_cast<int>(
                std::clamp<long>(c + r.between(-reach, reach), -kMostPointerCoordinate, kMostPointerCoordinate));
        };
        return {near(from.x), near(from.y)};
    }
    if (roll < 92) return onGrid(r);
    return r.chance(50) ? beyond(r) : onScreen(r);
}

void PointerWriter::drag(Random& r, Point& at, long moves, std::vector<std::string>& tokens) const {
    for (long i = 0; i < moves; ++i) {
        at = stepFrom(r, at);
        tokens.push_back(token("move", at));
    }
}

long PointerWriter::gesture(Random& r, std::vector<std::string>& tokens) {
    static const std::string undo = tableKeyNamed("Ctrl+Z").name, redo = tableKeyNamed("Ctrl+Y").name;
    if (heldRelease_) {
        drag(r, heldAt_, r.between(1, 6), tokens);
        return 0;
    }
    const bool right = r.chance(30);
    const char* press = right ? "rightpress" : "press";
    const char* release = right ? "rightrelease" : "release";
    const long roll = r.below(100);
    long keys = 0;
    if (roll < 50) {
        // A stroke: pressed mostly on the grid, dragged, released where it
        // ends or somewhere else.
        Point at = r.chance(85) ? onGrid(r) : anywhere(r);
        tokens.push_back(token(press, at));
        drag(r, at, r.chance(80) ? r.between(0, 12) : r.between(13, 60), tokens);
        tokens.push_back(token(release, r.chance(85) ? at : anywhere(r)));
        if (r.chance(15)) {
            tokens.push_back(undo);
            ++keys;
            if (r.chance(40)) {
                tokens.push_back(redo);
                ++keys;
            }
        }
    } else if (roll < 64) {
        // A click: what a dialog, the picker or a box may be waiting for.
        const Point at = anywhere(r);
        tokens.insert(tokens.end(), {token(press, at), token(release, at)});
    } else if (roll < 76) {
        Point at = anywhere(r);
        tokens.push_back(token("move", at));
        drag(r, at, r.between(0, 9), tokens);
    } else if (roll < 84) {
        tokens.push_back(token(release, anywhere(r)));
    } else if (roll < 92) {
        // Pressed and held while keys go on.
        heldAt_ = anywhere(r);
        tokens.push_back(token(press, heldAt_));
        drag(r, heldAt_, r.between(0, 4), tokens);
        heldRelease_ = release;
        heldSteps_ = r.between(1, 5);
    } else {
        // Both buttons: the second pressed while the first is held, and
        // either let go first.
        Point at = onGrid(r);
        const char* first = right ? "rightpress" : "press";
        const char* second = right ? "press" : "rightpress";
        tokens.push_back(token(first, at));
        drag(r, at, r.between(0, 4), tokens);
        tokens.push_back(token(second, at));
        drag(r, at, r.between(0, 4), tokens);
        const bool firstUp = r.chance(50);
        tokens.push_back(token((firstUp == right) ? "rightrelease" : "release", at));
        drag(r, at, r.between(0, 3), tokens);
        tokens.push_back(token((firstUp == right) ? "release" : "rightrelease", at));
    }
    return keys;
}

void PointerWriter::step(std::vector<std::string>& tokens) {
    if (!heldRelease_ || --heldSteps_ > 0) return;
    finish(tokens);
}

void PointerWriter::finish(std::vector<std::string>& tokens) {
    if (!heldRelease_) return;
    tokens.push_back(token(heldRelease_, heldAt_));
    heldRelease_ = nullptr;
}

}  // namespace tessaro::soak
