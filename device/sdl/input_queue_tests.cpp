/*
 * Checks the queue that puts key and pointer input in order, and the touch handling that feeds it.
 * Each queue test pushes keys, presses, motions and releases, and most then read the result
 * through drain, which turns the waiting entries into one string to compare. The touch tests play
 * timed finger steps into a TouchPress, which writes left or right button events into an
 * InputQueue. Held buttons and the last position carry over from call to call, so table cases each
 * start with a new queue.
 */
#include "device/sdl/input_queue.h"
#include "device/sdl/touch_press.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tessaro {
namespace {

constexpr PointerButton L = PointerButton::Left;
constexpr PointerButton R = PointerButton::Right;

PicturePoint at(int x, int y) {
    return {x, y};
}

// What waits, in the key script's words: "a" for a key, "press:1,2",
// "rightrelease:3,4", "move:5,6".
std::string drain(InputQueue& q) {
    std::ostringstream out;
    while (!q.empty()) {
        const InputQueue::Entry e = q.pop();
        if (!out.str().empty()) out << ' ';
        if (!e.event.pointer) {
            out << e.event.key << (e.close ? "(close)" : "");
            continue;
        }
        const PointerEvent& p = *e.event.pointer;
        // The left button goes unmarked and a move names no button, so a right-button drag reads
        // rightpress, move, rightrelease.
        if (p.action != PointerAction::Move && p.button == R) out << "right";
        out << (p.action == PointerAction::Press     ? "press"
                : p.action == PointerAction::Release ? "release"
                                                     : "move")
            << ':' << p.x << ',' << p.y;
    }
    return out.str();
}

TEST(InputQueue, KeysAndPointerEventsComeOutInTheOrderTheyWentIn) {
    InputQueue q;
    q.key("a");
    q.press(L, at(10, 20));
    // The two flags tell the queue whether the left and the right button are down during the
    // motion.
    q.move(at(11, 20), true, false);
    q.key("b");
    q.move(at(12, 21), true, false);
    q.release(L, at(12, 21));
    q.press(R, at(-5, 500));  // off the picture: passed on as it is
    q.release(R, at(-6, 501));
    q.key("\x1b", true);
    EXPECT_TRUE(q.lastIsClose());
    EXPECT_EQ(drain(q),
              "a press:10,20 move:11,20 b move:12,21 release:12,21 rightpress:-5,500 rightrelease:-6,501 \x1b(close)");
}

TEST(InputQueue, PlainMotionsInARowKeepOnlyTheLatest) {
    InputQueue q;
    for (int x = 0; x < 100; ++x) q.move(at(x, x / 2), false, false);
    EXPECT_EQ(drain(q), "move:99,49");

    // Never across a key, a press or a release.
    for (int x = 0; x < 3; ++x) q.move(at(x, 0), false, false);
    // The key ends the run 0, 1, 2: the entry 2,0 stays in front of it, and 5,0 and 6,0 merge into
    // a new one behind it.
    q.key("a");
    q.move(at(5, 0), false, false);
    q.move(at(6, 0), false, false);
    q.press(L, at(6, 1));
    q.release(L, at(6, 1));
    q.move(at(7, 0), false, false);
    q.move(at(8, 0), false, false);
    EXPECT_EQ(drain(q), "move:2,0 a move:6,0 press:6,1 release:6,1 move:8,0");
}

TEST(InputQueue, MotionsWhileAButtonIsHeldAreAllKept) {
    InputQueue q;
    q.press(L, at(0, 0));
    q.move(at(1, 0), true, false);
    q.move(at(1, 0), true, false);  // the same pixel again adds nothing
    q.move(at(2, 1), true, false);
    q.move(at(0, 2), true, false);
    q.release(L, at(0, 2));
    EXPECT_EQ(drain(q), "press:0,0 move:1,0 move:2,1 move:0,2 release:0,2");

    // A pixel already reported, even one taken out of the queue, is not
    // reported again; the pointer held still brings nothing.
    q.press(R, at(4, 4));
    // The queue is empty when the next motion arrives, so the repeat at 4,4 can only be recognised
    // from a remembered position, not from a waiting entry.
    EXPECT_EQ(drain(q), "rightpress:4,4");
    q.move(at(4, 4), false, true);
    EXPECT_TRUE(q.empty());
}

TEST(InputQueue, AFloodOfHeldMotionsKeepsItsOrderAndItsLastPosition) {
    InputQueue q;
    q.press(L, at(0, 0));
    for (int i = 1; i <= 5000; ++i) q.move(at(i, 0), true, false);
    q.key("a");
    // The press and the motions together fill kMostPending entries, and the key is still accepted
    // on top of them.
    EXPECT_EQ(q.size(), InputQueue::kMostPending + 1);
    InputQueue::Entry e = q.pop();
    EXPECT_EQ(e.event.pointer->action, PointerAction::Press);
    int previous = 0;
    // Counting starts at 1 because the press is already out. Each x must exceed the one before, so
    // motions may be thinned out but not swapped or repeated.
    for (std::size_t i = 1; i < InputQueue::kMostPending; ++i) {
        e = q.pop();
        ASSERT_TRUE(e.event.pointer);
        EXPECT_GT(e.event.pointer->x, previous);
        previous = e.event.pointer->x;
    }
    EXPECT_EQ(previous, 5000);
    EXPECT_EQ(drain(q), "a");
}

TEST(InputQueue, EveryPressGetsItsReleaseAndNoReleaseComesAlone) {
    struct Case {
        const char* what;
        void (*steps)(InputQueue&);
        const char* expected;
    };
    // The queue makes up a missing release and drops a stray one. A second left press at 5,5 first
    // releases at 2,2, the last position, while a motion with the left flag false releases at its
    // own pixel, 3,3. Without a picture (nullopt) a press is dropped but the release of a held
    // button still comes out. The second releaseAll finds nothing held and adds nothing.
    const Case cases[] = {
        {"a release whose press came before the window had the pointer",
         [](InputQueue& q) { q.release(L, at(1, 1)); },
         ""},
        {"a second press of a held button: its release was missed",
         [](InputQueue& q) {
             q.press(L, at(1, 1));
             q.move(at(2, 2), true, false);
             q.press(L, at(5, 5));
         },
         "press:1,1 move:2,2 release:2,2 press:5,5"},
        {"a motion that says the button is up: released where the motion is",
         [](InputQueue& q) {
             q.press(L, at(1, 1));
             q.move(at(3, 3), false, false);
         },
         "press:1,1 release:3,3"},
        {"both buttons held, the left let go out of sight",
         [](InputQueue& q) {
             q.press(L, at(1, 1));
             q.press(R, at(1, 1));
             q.move(at(2, 1), false, true);
             q.release(R, at(2, 1));
         },
         "press:1,1 rightpress:1,1 release:2,1 rightrelease:2,1"},
        {"the window loses the pointer mid-stroke",
         [](InputQueue& q) {
             q.press(R, at(7, 8));
             q.move(at(9, 8), false, true);
             q.releaseAll();
             q.releaseAll();
         },
         "rightpress:7,8 move:9,8 rightrelease:9,8"},
        {"no picture drawn: presses and motions dropped, a release at the last position",
         [](InputQueue& q) {
             q.press(L, std::nullopt);
             q.move(std::nullopt, true, false);
             q.press(L, at(3, 3));
             q.move(std::nullopt, true, false);
             q.release(L, std::nullopt);
         },
         "press:3,3 release:3,3"},
    };
    for (const Case& c : cases) {
        InputQueue q;
        c.steps(q);
        EXPECT_EQ(drain(q), c.expected) << c.what;
    }
}

// A finger, step by step: d down, m move, u up, t a poll, each at a time in
// seconds and a window position that is also its picture pixel.
TEST(TouchPress, AHeldFingerErasesAndOneThatMovesOrLiftsSoonerPaints) {
    struct Step {
        char what;
        double time;
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* queued;
    };
    // The press waits until the finger shows what it means. Moving 4 pixels to 14,10 decides
    // nothing; moving 9 to 19,10 starts a left stroke from 10,10, which the poll at 0.6 no longer
    // turns into an erase. Without such a move the poll at 0.5 gives a right press at 10,10, while
    // the one at 0.3 is too early. A new finger down at 5,5 first releases the button still held.
    const Case cases[] = {
        {"a tap paints its cell",
         {{'d', 0, 10, 10}, {'t', 0.1, 0, 0}, {'u', 0.2, 11, 10}},
         "press:10,10 release:11,10"},
        {"a stroke paints from where it went down",
         {{'d', 0, 10, 10},
          {'m', 0.05, 14, 10},
          {'m', 0.1, 19, 10},
          {'t', 0.6, 0, 0},
          {'m', 0.7, 30, 12},
          {'u', 0.8, 30, 12}},
         "press:10,10 move:19,10 move:30,12 release:30,12"},
        {"held still, it erases from where it went down",
         {{'d', 0, 10, 10},
          {'t', 0.3, 0, 0},
          {'m', 0.4, 16, 16},
          {'t', 0.5, 0, 0},
          {'m', 0.6, 40, 10},
          {'u', 0.7, 40, 10}},
         "rightpress:10,10 move:40,10 rightrelease:40,10"},
        {"held still and lifted, it erases its one cell",
         {{'d', 0, 10, 10}, {'t', 0.5, 0, 0}, {'u', 0.9, 10, 10}},
         "rightpress:10,10 rightrelease:10,10"},
        {"a lift that was never seen",
         {{'d', 0, 1, 1}, {'t', 1, 0, 0}, {'d', 2, 5, 5}, {'u', 2.1, 5, 5}},
         "rightpress:1,1 rightrelease:5,5 press:5,5 release:5,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputQueue q;
        TouchPress finger;
        for (const Step& s : c.steps) {
            const PicturePoint p{s.x, s.y};
            switch (s.what) {
            case 'd': finger.down(q, p, p, s.time); break;
            case 'm': finger.move(q, p, p); break;
            case 'u': finger.up(q, p); break;
            default: finger.tick(q, s.time); break;
            }
        }
        EXPECT_EQ(drain(q), c.queued);
    }
}

TEST(TouchPress, AWaitingPressLostWithTheWindowComesToNothing) {
    InputQueue q;
    TouchPress finger;
    finger.down(q, PicturePoint{3, 3}, PicturePoint{3, 3}, 0);
    // Must come before the poll and the lift: 5 seconds would otherwise be long enough to erase,
    // and a lift alone would paint a tap.
    finger.cancel();
    finger.tick(q, 5);
    finger.up(q, PicturePoint{3, 3});
    EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace tessaro
