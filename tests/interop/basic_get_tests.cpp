// The editor's arrays against a real BASIC's: PC-BASIC (Debian's
// python3-pcbasic) draws a pattern, GETs rectangles of it and writes the
// arrays to a file; the same pattern and captures on the screen device must
// give the same elements, and the device must PUT PC-BASIC's arrays back as
// the pattern. PC-BASIC has the screens of GW-BASIC, so modes 7, 8 and 9.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/headless/headless_frontend.h"
#include "device/mode_table.h"
#include "device/screen_device.h"
#include "tests/support/binary_run.h"

namespace tessaro {
namespace {

using testing::contentsOf;
using testing::shellQuoted;

// The colour BASIC's PSET gives pixel (x, y): in the program below every
// step is 16-bit integer arithmetic, and on a 640 x 350 screen no step
// passes 7 * 639 + 13 * 349 + 213 * 69 = 23707.
int patternColour(int x, int y) {
    return (x * 7 + y * 13 + (x / 3) * (y / 5)) % 16;
}

const char* const kPatternLine = "pset (x, y), (x * 7 + y * 13 + (x \\ 3) * (y \\ 5)) mod 16";

struct Capture {
    int x1, y1, x2, y2;  // negative numbers count back from the right or bottom edge
    const char* what;
};

const Capture kCaptures[] = {
    {2, 1, 2, 1, "one pixel, colour 11"},
    {3, 2, 10, 2, "eight wide: one whole byte a plane row"},
    {5, 1, 13, 4, "nine wide: the ninth pixel alone in a second byte"},
    {20, 16, 12, 12, "corners in the other order"},
    {1, 9, 25, 13, "25 wide"},
    {2, 40, 28, 45, "27 wide, as a saved 25 x 25 shape"},
    {77, 3, 79, 20, "three wide"},
    {-17, -5, -1, -1, "the bottom right corner of the screen"},
    {-70, -1, -1, -1, "70 wide: a last byte of six pixels"},
};

int resolved(int v, int size) {
    return v < 0 ? size + v : v;
}

struct Rect {
    int x1, y1, x2, y2;
    int left() const { return std::min(x1, x2); }
    int right() const { return std::max(x1, x2); }
    int top() const { return std::min(y1, y2); }
    int bottom() const { return std::max(y1, y2); }
    bool operator==(const Rect&) const = default;
};

Rect onScreen(const Capture& c, int mode) {
    const ModeFacts& f = *modeFacts(mode);
    return {resolved(c.x1, f.width), resolved(c.y1, f.height), resolved(c.x2, f.width), resolved(c.y2, f.height)};
}

const int kModes[] = {7, 8, 9};

// For every mode and capture: PSET the pattern over the rectangle, GET it and
// print "mode x1 y1 x2 y2" and the elements of its image on one line.
std::string getProgram() {
    std::vector<std::string> lines{"defint a-z:dim a(400)", "open \"ARRAYS.TXT\" for output as #1"};
    for (const int mode : kModes) {
        lines.push_back("screen " + std::to_string(mode));
        for (const Capture& c : kCaptures) {
            const Rect r = onScreen(c, mode);
            const auto n = [](int v) { return std::to_string(v); };
            lines.push_back("for y = " + n(r.top()) + " to " + n(r.bottom()) + ":for x = " + n(r.left()) + " to " +
                            n(r.right()) + ":" + kPatternLine + ":next:next");
            lines.push_back("get (" + n(r.x1) + ", " + n(r.y1) + ")-(" + n(r.x2) + ", " + n(r.y2) + "), a%");
            lines.push_back("print #1, " + n(mode) + "; " + n(r.x1) + "; " + n(r.y1) + "; " + n(r.x2) + "; " + n(r.y2) +
                            ";");
            // Four planes of whole bytes: the image is always whole elements.
            lines.push_back("n = (4 + a(1) * 4 * ((a(0) + 7) \\ 8)) \\ 2");
            lines.push_back("for i = 0 to n - 1:print #1, a(i);:next:print #1,");
        }
    }
    lines.push_back("close #1:end");
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += std::to_string(10 * (i + 1)) + " " + lines[i] + "\r\n";
    return text;
}

struct BasicArray {
    int mode;
    Rect rect;
    std::vector<int16_t> elements;
};

class BasicArrays : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v pcbasic >/dev/null 2>&1") != 0) {
            if (std::getenv("CI") != nullptr) FAIL() << "pcbasic is missing; ./test.sh installs python3-pcbasic";
            GTEST_SKIP() << "pcbasic is not installed (Debian package python3-pcbasic; ./test.sh installs it)";
        }
        dir_ = std::filesystem::temp_directory_path() / ("tessaro_basic_get_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Runs the program in PC-BASIC and reads what it wrote; PC-BASIC keeps its
    // settings in HOME, which is the test's directory here.
    std::vector<BasicArray> runBasic() {
        std::ofstream(dir_ / "GET.BAS", std::ios::binary) << getProgram();
        const std::string command = "cd " + shellQuoted(dir_.string()) +
                                    " && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME=" + shellQuoted(dir_.string()) +
                                    " timeout 120 pcbasic GET.BAS --interface=none --quit --output=SCREEN.TXT"
                                    " >stdout 2>stderr";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << contentsOf(dir_ / "stderr");
        // The screen shows nothing but an error message.
        EXPECT_EQ(contentsOf(dir_ / "SCREEN.TXT").find_first_not_of(" \r\n"), std::string::npos)
            << contentsOf(dir_ / "SCREEN.TXT");
        std::vector<BasicArray> arrays;
        std::istringstream in(contentsOf(dir_ / "ARRAYS.TXT"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            BasicArray a;
            // The file ends in an end-of-file character on a line of its own.
            if (!(fields >> a.mode >> a.rect.x1 >> a.rect.y1 >> a.rect.x2 >> a.rect.y2)) continue;
            for (int v; fields >> v;) a.elements.push_back(static_cast<int16_t>(v));
            arrays.push_back(std::move(a));
        }
        return arrays;
    }

    std::filesystem::path dir_;
};

// Elements of the image of a rectangle in the four-plane modes.
size_t imageElements(const Rect& r) {
    const int w = r.right() - r.left() + 1, h = r.bottom() - r.top() + 1;
    return (4 + static_cast<size_t>(h) * 4 * ((w + 7) / 8)) / 2;
}

TEST_F(BasicArrays, CaptureAndPutAgreeWithBasicGet) {
    const std::vector<BasicArray> arrays = runBasic();
    ASSERT_EQ(arrays.size(), std::size(kModes) * std::size(kCaptures)) << "PC-BASIC wrote too few arrays";

    HeadlessFrontend frontend{KeyScript{}};
    ScreenDevice s{frontend};
    auto basic = arrays.begin();
    for (const int mode : kModes) {
        s.setMode(mode);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) s.setPixel(x, y, patternColour(x, y));
        for (const Capture& c : kCaptures) {
            const Rect r = onScreen(c, mode);
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + c.what);
            ASSERT_EQ(basic->mode, mode);
            ASSERT_EQ(basic->rect, r);
            ASSERT_EQ(basic->elements.size(), imageElements(r));

            GraphicsArray ours = GraphicsArray::reserve(static_cast<int>(imageElements(r)));
            s.captureRect(r.x1, r.y1, r.x2, r.y2, ours);
            EXPECT_EQ(ours.elements, basic->elements);

            // PC-BASIC's array, put by the device where the rectangle was
            // cleared, gives the pattern back.
            s.fillBox(r.left(), r.top(), r.right(), r.bottom(), 0);
            GraphicsArray theirs;
            theirs.elements = basic->elements;
            s.putImage(r.left(), r.top(), theirs, PutManner::Pset);
            int wrong = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) wrong += s.getPixel(x, y) != patternColour(x, y);
            EXPECT_EQ(wrong, 0) << "pixels put wrong";
            ++basic;
        }
    }
}

}  // namespace
}  // namespace tessaro
