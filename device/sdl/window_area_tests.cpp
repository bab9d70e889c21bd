#include "device/sdl/window_area.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tessaro {
namespace {

constexpr PixelSize kWindow{640, 480};
constexpr PixelSize kDesktop{1024, 768};

TEST(WindowArea, PictureFitsWhatTheWindowShows) {
    struct Case {
        const char* what;
        PixelSize surface, reported;
        std::optional<PixelSize> actual;
        PictureBox box;
    };
    const Case cases[] = {
        {"all agree", kWindow, kWindow, kWindow, {0, 0, 640, 480}},
        {"server not asked", kDesktop, kDesktop, std::nullopt, {0, 0, 1024, 768}},
        // Full screen without a window manager: SDL and its surface take the
        // desktop's size, the window keeps its own.
        {"full screen not taken", kDesktop, kDesktop, kWindow, {0, 0, 640, 480}},
        {"wide desktop, window not taken", {1920, 1080}, {1920, 1080}, kWindow, {0, 0, 640, 480}},
        {"real window wider than 4:3", kDesktop, kDesktop, PixelSize{800, 480}, {80, 0, 640, 480}},
        {"real window taller than 4:3", kDesktop, kDesktop, PixelSize{640, 700}, {0, 110, 640, 480}},
        // The window grew before SDL heard of it: the surface is all there is.
        {"window ahead of SDL", kWindow, kWindow, kDesktop, {0, 0, 640, 480}},
        {"surface ahead of SDL's size", kDesktop, kWindow, kDesktop, {0, 0, 640, 480}},
        {"no surface", {0, 0}, kWindow, kWindow, {}},
        {"window with no area", kWindow, kWindow, PixelSize{0, 480}, {}},
        {"nonsense sizes", {-4, 480}, {-4, 480}, std::nullopt, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pictureOnSurface(c.surface, c.reported, c.actual), c.box) << c.what;
}

TEST(WindowArea, ShownAreaIsTheSmallestOfTheThree) {
    EXPECT_EQ(shownArea(kDesktop, kDesktop, kWindow), kWindow);
    EXPECT_EQ(shownArea({700, 500}, {800, 400}, PixelSize{900, 450}), (PixelSize{700, 400}));
    EXPECT_EQ(shownArea(kDesktop, kDesktop, PixelSize{-1, -1}), PixelSize{});
}

// A run of looks at the window and the correction each one asks for.
struct Look {
    bool fullscreen;
    PixelSize reported;
    std::optional<PixelSize> actual;
    std::optional<PixelSize> correction;
};

TEST(FullscreenSizeWatch, CorrectsSdlOnlyAfterFullScreenTheWindowNeverTook) {
    struct Case {
        const char* what;
        std::vector<Look> looks;
    };
    const Case cases[] = {
        {"no window manager: once out of full screen SDL is told the real size",
         {{false, kWindow, kWindow, std::nullopt},
          {true, kDesktop, kWindow, std::nullopt},
          {true, kDesktop, kWindow, std::nullopt},
          {false, kDesktop, kWindow, kWindow},
          {false, kWindow, kWindow, std::nullopt}}},
        {"started full screen without a window manager",
         {{true, kDesktop, kWindow, std::nullopt}, {false, kDesktop, kWindow, kWindow}}},
        {"told once: if SDL does not take it, it is not told again",
         {{true, kDesktop, kWindow, std::nullopt},
          {false, kDesktop, kWindow, kWindow},
          {false, kDesktop, kWindow, std::nullopt},
          {false, kDesktop, kWindow, std::nullopt}}},
        // A window manager that takes the window to full screen may still
        // have it full size just after leaving; SDL must not be told that.
        {"window manager took full screen, slow to give it back",
         {{true, kDesktop, kWindow, std::nullopt},
          {true, kDesktop, kDesktop, std::nullopt},
          {false, kWindow, kDesktop, std::nullopt},
          {false, kWindow, kWindow, std::nullopt}}},
        {"SDL already back at the real size",
         {{true, kDesktop, kWindow, std::nullopt}, {false, kWindow, kWindow, std::nullopt}}},
        // Never full screen: a window manager's resize SDL has not heard of
        // yet is left to its own event.
        {"resized while windowed",
         {{false, kWindow, PixelSize{800, 600}, std::nullopt}, {false, kWindow, kDesktop, std::nullopt}}},
        {"server never answers",
         {{true, kDesktop, std::nullopt, std::nullopt}, {false, kDesktop, std::nullopt, std::nullopt}}},
        {"server answers nonsense",
         {{true, kDesktop, PixelSize{0, 0}, std::nullopt}, {false, kDesktop, PixelSize{0, 0}, std::nullopt}}},
        {"each full screen judged on its own",
         {{true, kDesktop, kDesktop, std::nullopt},
          {false, kWindow, kWindow, std::nullopt},
          {true, kDesktop, kWindow, std::nullopt},
          {false, kDesktop, kWindow, kWindow}}},
        {"full screen again before the correction",
         {{true, kDesktop, kWindow, std::nullopt},
          {false, kDesktop, std::nullopt, std::nullopt},
          {true, kDesktop, kDesktop, std::nullopt},
          {false, kWindow, kDesktop, std::nullopt}}},
    };
    for (const Case& c : cases) {
        FullscreenSizeWatch watch;
        for (std::size_t i = 0; i < c.looks.size(); ++i) {
            const Look& l = c.looks[i];
            EXPECT_EQ(watch.look(l.fullscreen, l.reported, l.actual), l.correction) << c.what << ", look " << i;
        }
    }
}

}  // namespace
}  // namespace tessaro
