#include "screens/title_screen.h"

#include <cmath>
#include <string>

#include "device/keys.h"
#include "device/screen_device.h"
#include "model/product.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

// The letters of the logo as outlines round a band one unit thick, each
// from its bottom-left corner and back to it; at scale 100 a unit is 25
// pixels. The T starts at the foot of its stem; the R and the O draw the
// outline of their counter after the outer one.
constexpr const char* kLetterT = "bru4lur3dld4l bl";
constexpr const char* kLetterE = "u5r3dl2dr2dl2dr2dl3";
constexpr const char* kLetterS = "ur2ul2u3r3dl2dr2d3l3";
constexpr const char* kLetterR = "u5r2fdgfdluhd2l bu4br rdlu bd4bl";
constexpr const char* kLetterO = "u5r3d5l3 bu4br rd3lu3 bd4bl";
// From one letter's corner to the next (the letters stand 0, 4, 8, 12 and
// 17 units right of the first), and back to the first after the O.
constexpr const char* kLogoSteps[] = {
    kLetterT, "br4", kLetterE, "br4", kLetterS, "br4", kLetterR, "br5", kLetterO, "bl17"};

constexpr int kLogoY = 200;
constexpr int kSlideStart = 639, kSlideEnd = 70, kSlideStep = 14;
constexpr int kSlideMeet = 158;  // the left copy stands at kSlideMeet - a
// The logo stays where the slide would have drawn its next frame.
constexpr int kLogoX = 65;
static_assert(kSlideStart - kSlideStep * ((kSlideStart - kSlideEnd) / kSlideStep + 1) == kLogoX);

struct Seed {
    int dx, dy;
};
// One point inside the band of each letter, from the logo's origin.
constexpr Seed kFillSeeds[] = {{40, -10}, {115, -10}, {215, -10}, {315, -10}, {440, -10}};
constexpr int kFillColour = 2, kOutlineColour = 10;

struct TitleText {
    int x, y;
    const char* text;
    int size, colour;
};
// In this order: the blue copy of the version first, so that it shows as a
// shadow of the white one.
constexpr TitleText kTexts[] = {
    {502, 242, "Ver 2.0", 4, 9},
    {500, 240, "Ver 2.0", 4, 15},
    {77, 341, "Tessaro, Version 2.0", 3, 15},
    {77, 351, kDatedCreditLine, 3, 15},
    {77, 371, "Features :", 3, 10},
    {77, 381, "- Support low and high resolution mode", 3, 10},
    {77, 391, "- Support image animations", 3, 10},
    {77, 401, "- Multi buffer and Clipboard", 3, 10},
    {20, 421, "Use TESRO2 /H to get more info", 4, 14},
};

constexpr int kFieldRight = 680, kFieldBottom = 339;

// A spark is drawn and erased by exclusive-or, so it never destroys the
// picture beneath it.
void plotSpark(ScreenDevice& screen, int x, int y, int colour) {
    screen.setPixel(x, y, screen.getPixel(x, y) ^ colour);
}

int16_t randomBelow(ScreenDevice& screen, double scale, double offset) {
    return static_cast<int16_t>(std::floor(screen.randomUnit() * scale + offset));
}

void launch(ScreenDevice& screen, Spark& spark) {
    spark.x = SparkFountain::kLaunchX;
    spark.y = SparkFountain::kLaunchY;
    spark.colour = randomBelow(screen, 8, 7);
    spark.dx = static_cast<int16_t>(randomBelow(screen, 14, 0) - 7);
    spark.dy = static_cast<int16_t>(randomBelow(screen, 13, 0) - 7);
}

void drawLogoAt(ScreenDevice& screen, MacroPen& pen, const char* move, int x) {
    drawMacro(screen, pen, move, {{"x", x}});
    drawLogoLetters(screen, pen);
}

}  // namespace

void drawLogoLetters(ScreenDevice& screen, MacroPen& pen) {
    for (const char* step : kLogoSteps) drawMacro(screen, pen, step);
}

void titleSlideStep(ScreenDevice& screen, MacroPen& pen, int a) {
    const int b = kSlideMeet - a;
    drawMacro(screen, pen, "c10");
    drawLogoAt(screen, pen, "bm=x;,200S100", a);
    drawLogoAt(screen, pen, "bm=x;,200S100", b);
    // The copies are seen between their drawing and their erasing.
    screen.presentFrame();
    drawLogoAt(screen, pen, "c0bm=x;,200", a);
    drawLogoAt(screen, pen, "c0bm=x;,200", b);
}

void drawTitlePicture(ScreenDevice& screen, MacroPen& pen) {
    drawMacro(screen, pen, "c10");
    drawLogoAt(screen, pen, "bm=x;,200S100", kLogoX);
    for (const Seed& s : kFillSeeds)
        drawMacro(screen,
                  pen,
                  "bm=x;,=y; p=paint;,=border;",
                  {{"x", kLogoX + s.dx}, {"y", kLogoY + s.dy}, {"paint", kFillColour}, {"border", kOutlineColour}});
    for (const TitleText& t : kTexts) drawText(screen, t.x, t.y, t.text, TextStyle{t.size, t.colour, false});
    screen.setTextColor(15);
}

bool onSparkField(int x, int y) {
    return x >= 0 && y >= 0 && x <= kFieldRight && y <= kFieldBottom;
}

void sparkFrame(ScreenDevice& screen, SparkFountain& fountain) {
    for (int i = 0; i < fountain.count; ++i) {
        Spark& s = fountain.sparks[i];
        const int ox = s.x, oy = s.y;
        plotSpark(screen, ox, oy, s.colour);
        s.x = static_cast<int16_t>(s.x + s.dx);
        s.y = static_cast<int16_t>(s.y + s.dy);
        // The test is on the place before the move: a spark is plotted once
        // just outside the field before it is launched again.
        if (onSparkField(ox, oy)) plotSpark(screen, s.x, s.y, s.colour);
        else launch(screen, s);
    }
    if (fountain.count < SparkFountain::kMostSparks) launch(screen, fountain.sparks[fountain.count++]);
}

TitleEnd showTitleScreen(ScreenDevice& screen) {
    screen.setMode(12);
    MacroPen pen;
    // Keys are not read during the slide; they wait for the sparks.
    for (int a = kSlideStart; a >= kSlideEnd; a -= kSlideStep) titleSlideStep(screen, pen, a);
    drawTitlePicture(screen, pen);

    SparkFountain fountain;
    for (;;) {
        const std::string key = screen.pollKey();
        if (isOrdinaryKey(key, kKeyEnter)) return TitleEnd::Enter;
        if (!key.empty() && screen.keyWasClose()) return TitleEnd::WindowClosed;
        sparkFrame(screen, fountain);
    }
}

}  // namespace tessaro
