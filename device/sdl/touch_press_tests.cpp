/*
 * Replays scripted finger steps from a case table through TouchPress and compares the queued
 * events, written out as text, with the row's third field. Each row gets its own queue and finger,
 * so no state passes between cases. Times come from the script, so nothing waits on a real clock.
 */
#include "device/sdl/touch_press.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/device/case_table.h"

namespace tessaro {
namespace {

// What the queue holds, as key script pointer steps.
std::string queued(InputQueue& q) {
    std::ostringstream out;
    while (!q.empty()) {
        const InputQueue::Entry e = q.pop();
        if (!out.str().empty()) out << ' ';
        if (!e.event.pointer) {
            out << e.event.key;
            continue;
        }
        const PointerEvent& p = *e.event.pointer;
        // A move never names its button: a right press at 3,4 reads rightpress:3,4, but a move
        // there reads move:3,4 whichever button is held.
        if (p.action != PointerAction::Move && p.button == PointerButton::Right) out << "right";
        out << (p.action == PointerAction::Press     ? "press"
                : p.action == PointerAction::Release ? "release"
                                                     : "move")
            << ':' << p.x << ',' << p.y;
    }
    return out.str().empty() ? "-" : out.str();
}

// The cases the page's strokes are held to as well (tests/web/pointer_logic.test.mjs),
// each step as the window front end hands it to the finger.
TEST(TouchPress, TheCasesTheWindowAndThePageShare) {
    for (const testing::CaseRow& row : testing::readCaseTable("touch_presses.txt")) {
        ASSERT_EQ(row.fields.size(), 4u) << "touch_presses.txt line " << row.line;
        SCOPED_TRACE(row.fields[0] + " (touch_presses.txt line " + std::to_string(row.line) + ")");
        InputQueue q;
        TouchPress finger;
        std::istringstream steps(row.fields[1]);
        for (std::string step; steps >> step;) {
            // what@ms, then :x,y for a step at a point.
            const std::size_t atTime = step.find('@'), atPoint = step.find(':');
            ASSERT_NE(atTime, std::string::npos) << step;
            const std::string what = step.substr(0, atTime);
            // stod stops at the first character that is no part of a number, so move@120:5,6 gives
            // 120.
            const double ms = std::stod(step.substr(atTime + 1));
            PicturePoint p;
            if (atPoint != std::string::npos) {
                const std::size_t comma = step.find(',', atPoint);
                ASSERT_NE(comma, std::string::npos) << step;
                p = {std::stoi(step.substr(atPoint + 1)), std::stoi(step.substr(comma + 1))};
            }
            const double now = ms / 1000;
            // The point serves as both picture and window position, so the slop is counted in the
            // table's own coordinates.
            if (what == "down") finger.down(q, p, p, now);
            else if (what == "move") finger.move(q, p, p);
            else if (what == "up") finger.up(q, p);
            else if (what == "poll") finger.tick(q, now);
            else if (what == "cancel") {
                // cancel only resets the finger's state and queues nothing, so the release of a
                // running stroke has to come from the queue.
                q.releaseAll();
                finger.cancel();
            } else FAIL() << "no step " << step;
        }
        EXPECT_EQ(queued(q), row.fields[2]);
    }
}

}  // namespace
}  // namespace tessaro
