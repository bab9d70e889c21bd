#include "files/play_loop.h"

#include "files/shape_program.h"
#include "model/number_text.h"

namespace tessaro {

namespace {

constexpr int kBands = 10;
constexpr int kBarPitch = 16;
constexpr int kStep = 4;

std::string str(long n) {
    return std::to_string(n);
}

}  // namespace

std::vector<std::string> playLoop(const PlayLoopFrames& f) {
    const int w = f.gridCols + 2, h = f.gridRows + 2;
    const int band = f.height / kBands;
    const int y = (f.height - h) / 2;
    std::vector<std::string> lines{
        "",
        std::string(kPlayLoopRemark) + ": the frames move across a background, then the program ends.",
        "Rem Delete the lines from here to the end to keep the arrays alone.",
        "dim back(" + numberText(f.elements) + ")              ' the background under a frame",
        "cls",
        "for i = 0 to " + str(kBands - 1) + ":line(0, i * " + str(band) + ")-(" + str(f.width - 1) + ", i * " +
            str(band) + " + " + str(band - 1) + "), i + 1, bf:next   ' bands of colour",
        "for i = 0 to " + str(f.width / kBarPitch - 1) + ":line(i * " + str(kBarPitch) + ", 0)-(i * " + str(kBarPitch) +
            " + 3, " + str(f.height - 1) + "), 15 - i mod 5, bf:next   ' bars across them",
        "y = " + str(y) + ":f = 0",
        "for x = 0 to " + str(f.width - w) + " step " + str(kStep),
        "get(x, y)-(x + " + str(w - 1) + ", y + " + str(h - 1) + "),back   ' keep what the frame covers",
    };
    for (std::size_t k = 0; k < f.counters.size(); ++k) {
        const int c = f.counters[k];
        lines.push_back("if f = " + str(static_cast<long>(k)) + " then put(x, y)," + maskArrayName(c) +
                        ",and:put(x, y)," + spriteArrayName(c) + ",or");
    }
    // TIMER is single precision: from 09:06 on, t! + .05 rounds past the
    // next tick, and the pause would wait two. The difference of two
    // readings is exact, and one tick is more than .04 at any hour (18.2 or
    // 20 a second); a reading below t! is the clock passing midnight.
    lines.insert(lines.end(),
                 {
                     "t! = timer:while timer >= t! and timer - t! < .04:wend   ' a pause",
                     "put(x, y),back,pset   ' the background back",
                     "f = (f + 1) mod " + str(static_cast<long>(f.counters.size())) + "   ' the next frame",
                     "next",
                 });
    return lines;
}

}  // namespace tessaro
