#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "tests/support/device/recording_frontend.h"
#include "tests/support/scripted_editor.h"
#include "ui/stroke_font.h"

namespace tessaro {
namespace {

using testing::Picture;
using testing::pictureOf;
using testing::sameIn;
using testing::samePicture;

Picture pictureOfFrame(const Framebuffer& fb) {
    Picture p{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) p.pixels.insert(p.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return p;
}

// The headless front end with a copy of every frame the slide presents and
// the number of key polls made before it.
struct FrameRecorder : testing::RecordingFrontend {
    using RecordingFrontend::RecordingFrontend;
    void presentFrame(Framebuffer& screen) override {
        frames.push_back(pictureOfFrame(screen));
        pollsBeforeFrame.push_back(polls);
    }
    InputEvent pollInput(Framebuffer& screen) override {
        ++polls;
        return RecordingFrontend::pollInput(screen);
    }
    std::vector<Picture> frames;
    std::vector<long> pollsBeforeFrame;
    long polls = 0;
};

struct TitleRun {
    explicit TitleRun(const std::string& script) : frontend(script), screen(frontend) { frontend.attach(screen); }
    TitleEnd run() { return showTitleScreen(screen); }
    FrameRecorder frontend;
    ScreenDevice screen;
};

// A device with nothing drawn yet, for pictures made another way.
struct Blank {
    Blank() : frontend(KeyScript{}), screen(frontend) { screen.setMode(12); }
    HeadlessFrontend frontend;
    ScreenDevice screen;
};

// The letters as corner lists in units (25 pixels, y upwards negative) from
// their bottom-left corners, written from the shapes rather than from the
// macro texts: T, E, S, R (outline and counter), O (outline and counter).
struct Outline {
    int letterX;  // units right of the logo's origin
    std::vector<std::pair<int, int>> corners;
};
const std::vector<Outline> kOutlines{
    {0, {{1, 0}, {1, -4}, {0, -4}, {0, -5}, {3, -5}, {3, -4}, {2, -4}, {2, 0}}},
    {4, {{0, 0}, {0, -5}, {3, -5}, {3, -4}, {1, -4}, {1, -3}, {3, -3}, {3, -2}, {1, -2}, {1, -1}, {3, -1}, {3, 0}}},
    {8, {{0, 0}, {0, -1}, {2, -1}, {2, -2}, {0, -2}, {0, -5}, {3, -5}, {3, -4}, {1, -4}, {1, -3}, {3, -3}, {3, 0}}},
    {12, {{0, 0}, {0, -5}, {2, -5}, {3, -4}, {3, -3}, {2, -2}, {3, -1}, {3, 0}, {2, 0}, {2, -1}, {1, -2}, {1, 0}}},
    {12, {{1, -4}, {2, -4}, {2, -3}, {1, -3}}},
    {17, {{0, 0}, {0, -5}, {3, -5}, {3, 0}}},
    {17, {{1, -4}, {2, -4}, {2, -1}, {1, -1}}},
};

void drawOutlines(ScreenDevice& screen, int originX, int colour) {
    for (const Outline& o : kOutlines) {
        for (size_t i = 0; i < o.corners.size(); ++i) {
            const auto [u0, v0] = o.corners[i];
            const auto [u1, v1] = o.corners[(i + 1) % o.corners.size()];
            screen.drawLine(
                originX + 25 * (o.letterX + u0), 200 + 25 * v0, originX + 25 * (o.letterX + u1), 200 + 25 * v1, colour);
        }
    }
}

const std::vector<std::pair<int, int>> kSeeds{{105, 190}, {180, 190}, {280, 190}, {380, 190}, {505, 190}};

struct TextRow {
    int x, y;
    std::string text;
    int size, colour;
};
const std::vector<TextRow> kTextRows{
    {502, 242, "Ver 2.0", 4, 9},
    {500, 240, "Ver 2.0", 4, 15},
    {77, 341, "Tessaro, Version 2.0", 3, 15},
    {77, 351, "Created by: Tessaro team (12/26)", 3, 15},
    {77, 371, "Features :", 3, 10},
    {77, 381, "- Support low and high resolution mode", 3, 10},
    {77, 391, "- Support image animations", 3, 10},
    {77, 401, "- Multi buffer and Clipboard", 3, 10},
    {20, 421, "Use TESRO2 /H to get more info", 4, 14},
};

// The title picture before the sparks, drawn from the corner lists, the
// seeds and the texts.
Picture referenceTitle() {
    Blank b;
    drawOutlines(b.screen, 65, 10);
    for (const auto& [x, y] : kSeeds) b.screen.floodFill(x, y, 2, 10);
    for (const TextRow& t : kTextRows) drawText(b.screen, t.x, t.y, t.text, {t.size, t.colour, false});
    return pictureOf(b.screen);
}

TEST(TitleScreen, EnterLeavesTheFilledLogoAndTheTexts) {
    TitleRun t("Enter");
    EXPECT_EQ(t.run(), TitleEnd::Enter);
    EXPECT_EQ(t.screen.mode(), 12);
    EXPECT_EQ(t.screen.textColor(), 15);
    const Picture shown = pictureOf(t.screen);
    const Picture expected = referenceTitle();
    EXPECT_TRUE(sameIn(shown, expected, {0, 70, 639, 205})) << "the logo";
    EXPECT_TRUE(sameIn(shown, expected, {490, 230, 639, 280})) << "the version";
    EXPECT_TRUE(sameIn(shown, expected, {0, 335, 639, 479})) << "the features and the footer";
    EXPECT_TRUE(samePicture(shown, expected));

    // Inside each letter's band at its seed the fill, round it the outline,
    // and the counters of the R and the O stay black.
    for (const auto& [x, y] : kSeeds) EXPECT_EQ(shown.at(x, y), 2) << x << "," << y;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{90, 200}, {65, 75}, {165, 200}, {340, 160}, {365, 75}, {490, 75}})
        EXPECT_EQ(shown.at(x, y), 10) << x << "," << y;
    EXPECT_EQ(shown.at(402, 113), 0) << "the counter of the R";
    EXPECT_EQ(shown.at(527, 138), 0) << "the counter of the O";
    EXPECT_EQ(shown.at(215, 112), 0) << "between the arms of the E";

    // The version's blue copy shows 2 pixels right of and below the white.
    Blank white;
    drawText(white.screen, 500, 240, "Ver 2.0", {4, 15, false});
    int blueShadow = 0;
    for (int y = 230; y < 280; ++y)
        for (int x = 490; x < 639; ++x)
            if (white.screen.getPixel(x, y) != 0) {
                EXPECT_EQ(shown.at(x, y), 15);
                if (white.screen.getPixel(x + 2, y + 2) == 0) blueShadow += shown.at(x + 2, y + 2) == 9;
            }
    EXPECT_GT(blueShadow, 20);
}

TEST(TitleScreen, TheSlideShowsBothCopiesInEachOfItsFortyOneFrames) {
    TitleRun t("Enter");
    t.run();
    ASSERT_EQ(t.frontend.frames.size(), 41u);
    for (long polls : t.frontend.pollsBeforeFrame) EXPECT_EQ(polls, 0) << "no key is read during the slide";
    for (int k : {0, 1, 20, 39, 40}) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const int a = 639 - 14 * k;
        Blank b;
        drawOutlines(b.screen, a, 10);
        drawOutlines(b.screen, 158 - a, 10);
        EXPECT_TRUE(samePicture(t.frontend.frames[static_cast<size_t>(k)], pictureOf(b.screen)));
    }
    EXPECT_EQ(t.frontend.frames[0].at(639, 80), 10) << "the right copy's first column";
    EXPECT_EQ(t.frontend.frames[0].at(19, 80), 10) << "the left copy's O";
}

// The first poll of the sparks finds Enter: no spark is launched, so the
// random numbers have not moved on either.
TEST(TitleScreen, EnterAlreadyWaitingEndsItBeforeAnySpark) {
    TitleRun t("Enter");
    t.run();
    EXPECT_EQ(t.frontend.polls, 1);
    EXPECT_TRUE(samePicture(pictureOf(t.screen), referenceTitle()));
    Blank fresh;
    EXPECT_EQ(t.screen.randomUnit(), fresh.screen.randomUnit());
}

// The title drawn step by step and n frames of sparks after it.
Picture titleAfterFrames(int frames) {
    Blank b;
    MacroPen pen;
    drawTitlePicture(b.screen, pen);
    SparkFountain f;
    for (int i = 0; i < frames; ++i) sparkFrame(b.screen, f);
    return pictureOf(b.screen);
}

TEST(TitleScreen, OtherKeysAreTakenAndIgnoredOneFrameEach) {
    TitleRun t("x Esc Space Up F1 Ctrl+C Enter");
    EXPECT_EQ(t.run(), TitleEnd::Enter);
    EXPECT_EQ(t.frontend.keysHanded(), 7);
    EXPECT_TRUE(samePicture(pictureOf(t.screen), titleAfterFrames(6)));
    EXPECT_THROW(t.screen.pollKey(), ScriptEnded) << "every key was taken";

    TitleRun idle("idle:100 Enter");
    idle.run();
    EXPECT_TRUE(samePicture(pictureOf(idle.screen), titleAfterFrames(100)));
    EXPECT_FALSE(samePicture(pictureOf(idle.screen), titleAfterFrames(99)));
}

TEST(TitleScreen, ClosingTheWindowEndsIt) {
    TitleRun t("Space Esc Enter");
    t.frontend.closeKeys = {1};
    EXPECT_EQ(t.run(), TitleEnd::WindowClosed);
    EXPECT_EQ(t.frontend.keysHanded(), 2);
}

TEST(SparkFountain, HundredFramesGiveAHundredSparksThenOnlyThoseThatLeftAreLaunched) {
    Blank b;
    MacroPen pen;
    drawTitlePicture(b.screen, pen);
    SparkFountain f;
    int smallest[3] = {99, 99, 99}, largest[3] = {-99, -99, -99};
    auto noteLaunch = [&](const Spark& s) {
        const int values[3] = {s.colour, s.dx, s.dy};
        for (int v = 0; v < 3; ++v)
            smallest[v] = std::min(smallest[v], values[v]), largest[v] = std::max(largest[v], values[v]);
    };
    for (int frame = 1; frame <= 3000; ++frame) {
        const SparkFountain before = f;
        sparkFrame(b.screen, f);
        ASSERT_EQ(f.count, std::min(frame, 100)) << "frame " << frame;
        for (int i = 0; i < f.count; ++i) {
            const Spark& s = f.sparks[i];
            const Spark& was = before.sparks[i];
            const bool launched = i >= before.count || !onSparkField(was.x, was.y);
            if (launched) {
                ASSERT_EQ(s.x, 340);
                ASSERT_EQ(s.y, 160);
                noteLaunch(s);
            } else {
                ASSERT_EQ(s.x, was.x + was.dx) << "spark " << i + 1 << " frame " << frame;
                ASSERT_EQ(s.y, was.y + was.dy);
                ASSERT_EQ(s.colour, was.colour);
            }
        }
    }
    EXPECT_EQ(smallest[0], 7);
    EXPECT_EQ(largest[0], 14);
    EXPECT_EQ(smallest[1], -7);
    EXPECT_EQ(largest[1], 6);
    EXPECT_EQ(smallest[2], -7);
    EXPECT_EQ(largest[2], 5);
}

// Plotted by exclusive-or, the sparks leave the picture as it was once the
// ones in flight are taken off again; only the launch point, toggled by each
// launched spark's first plot, may differ.
TEST(SparkFountain, SparksNeverDestroyThePictureUnderThem) {
    Blank b;
    MacroPen pen;
    drawTitlePicture(b.screen, pen);
    const Picture before = pictureOf(b.screen);
    SparkFountain f;
    bool launchPointChanged = false;
    for (int frame = 1; frame <= 400; ++frame) {
        const SparkFountain previous = f;
        sparkFrame(b.screen, f);
        if (frame % 50 != 0) continue;
        SCOPED_TRACE("after frame " + std::to_string(frame));
        Picture p = pictureOf(b.screen);
        for (int i = 0; i < previous.count; ++i) {
            if (!onSparkField(previous.sparks[i].x, previous.sparks[i].y)) continue;  // launched again, not plotted
            const Spark& s = f.sparks[i];
            if (s.x >= 0 && s.x < 640 && s.y >= 0 && s.y < 480)
                p.pixels[static_cast<size_t>(s.y) * 640 + s.x] ^= static_cast<uint8_t>(s.colour);
        }
        launchPointChanged |= p.at(340, 160) != before.at(340, 160);
        p.pixels[160 * 640 + 340] = static_cast<uint8_t>(before.at(340, 160));
        EXPECT_TRUE(samePicture(p, before));
    }
    EXPECT_TRUE(launchPointChanged) << "the launch point flickers";
}

}  // namespace
}  // namespace tessaro
