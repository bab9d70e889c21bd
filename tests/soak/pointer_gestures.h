#pragma once

#include <string>
#include <vector>

namespace tessaro::soak {

class Random;

// The screen a script's pointer steps are aimed at, in the pixels of the
// mode's own picture.
struct PointerScreen {
    int width = 640;
    int height = 480;
};

// The largest picture of all modes, for a script that is not tied to one.
inline constexpr PointerScreen kLargestScreen{640, 480};

// Writes the pointer steps of a script: strokes on the grid, left and right,
// with short steps and long jumps; presses and clicks anywhere on the screen
// and past its edges; moves with no button held; releases with nothing
// pressed; two buttons at once; and presses held while keys go on, released
// some steps later. Now and then a stroke is followed by the undo key, and
// the undo by the redo key.
class PointerWriter {
public:
    explicit PointerWriter(PointerScreen screen);

    // One gesture, or, while a press is held, a few moves with it; the keys
    // it added (undo and redo) are returned.
    long gesture(Random& r, std::vector<std::string>& tokens);
    // Called once for every step of the script: a press left held is
    // released when its steps are up.
    void step(std::vector<std::string>& tokens);
    // Releases a press still held, before the script ends.
    void finish(std::vector<std::string>& tokens);

private:
    struct Point {
        int x = 0, y = 0;
    };
    Point onGrid(Random& r) const;
    Point onScreen(Random& r) const;
    Point beyond(Random& r) const;
    Point anywhere(Random& r) const;
    Point stepFrom(Random& r, Point from) const;
    void drag(Random& r, Point& at, long moves, std::vector<std::string>& tokens) const;
    static std::string token(const char* action, Point p);

    PointerScreen screen_;
    int gridLeft_, gridTop_, gridRight_, gridBottom_;
    int cell_;  // about the side of a cell of a middling grid
    // A press held across keys: its release (none when nothing is held),
    // where the pointer is and the steps until the release is sent.
    const char* heldRelease_ = nullptr;
    Point heldAt_;
    long heldSteps_ = 0;
};

}  // namespace tessaro::soak
