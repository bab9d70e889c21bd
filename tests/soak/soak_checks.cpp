/*
 * Judges a soak run by the editor's state, by the screen against the cell buffers, and by the
 * files left in a folder. The checks append messages to a Problems list, which stays as it was
 * when nothing is found. For the files, an earlier Listing from listFolder goes to checkFolder,
 * which lists the folder again, compares the two, tries data files with readShapeData and parses
 * program files with programFileProblems. That parser moves one line index through blocks, data
 * runs and a closing play loop, and stops at the first block with a problem.
 */
#include "tests/soak/soak_checks.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "device/element_count.h"
#include "device/mode_table.h"
#include "device/nearest.h"
#include "disk/file_layer.h"
#include "files/play_loop.h"
#include "files/shape_data.h"
#include "files/shape_program.h"
#include "files/sprite_mask.h"
#include "model/grid_limits.h"
#include "model/number_text.h"
#include "ui/onion_skin.h"

namespace tessaro::soak {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The size test has to come first, because the subtraction is unsigned and would wrap for a string
// shorter than tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The screen's colours, not the picker's: the 4-colour profile draws on a
// 16-colour screen and starts with colour 15.
int highestColour(const EditorContext& ed) {
    const ModeFacts* facts = modeFacts(ed.profile.screenMode);
    // A mode that the table does not hold is taken to have colours 0 to 15.
    return facts ? facts->colours - 1 : 15;
}

// A signed decimal as STR writes it: a blank or a minus, then digits.
std::optional<long> strValue(const std::string& s) {
    // The sign place must be there: " 12" gives 12 and "-5" gives -5, but "12" gives nothing.
    if (s.size() < 2 || (s[0] != ' ' && s[0] != '-')) return std::nullopt;
    long v = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The index limit allows six digits at most, so v cannot overflow whatever the file holds.
        if (s[i] < '0' || s[i] > '9' || i > 6) return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return s[0] == '-' ? -v : v;
}

std::optional<long> digitsValue(const std::string& s) {
    // The added blank fills the sign place, so plain digits pass, while "-5" becomes " -5" and is
    // refused at its minus.
    return s.empty() ? std::nullopt : strValue(" " + s);
}

// The text between prefix and suffix when line is prefix + it + suffix.
std::optional<std::string> between(const std::string& line, const std::string& prefix, const std::string& suffix) {
    // The length test keeps prefix and suffix from sharing characters. From "dim image3( 40)", the
    // prefix "dim image" and the suffix ")" leave "3( 40".
    if (line.size() < prefix.size() + suffix.size() || line.compare(0, prefix.size(), prefix) != 0 ||
        !endsWith(line, suffix))
        return std::nullopt;
    return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

// The values of one data line, or nothing when it is not one.
std::optional<std::vector<long>> dataValues(const std::string& line) {
    if (line.compare(0, 5, "data ") != 0 || line.size() == 5) return std::nullopt;
    std::vector<long> values;
    std::string item;
    std::istringstream in(line.substr(5));
    while (std::getline(in, item, ',')) {
        // An item with a blank before its digits, or an empty one between two commas, gets no
        // value from either function and is refused.
        const auto v = item.size() && item[0] == '-' ? strValue(item) : digitsValue(item);
        // The inner index is 1 after a minus and 0 otherwise, so it picks the first digit: "07"
        // and "-0" are refused, while a lone "0" passes by its length. The range is that of a
        // signed 16-bit integer.
        if (!v || *v < -32768 || *v > 32767 || (item.size() > 1 && item[item[0] == '-'] == '0')) return std::nullopt;
        values.push_back(*v);
    }
    // getline yields no empty item after a final comma, so "1,2," would pass as two values without
    // this test.
    if (line.back() == ',') return std::nullopt;
    return values;
}

}  // namespace

// Maps each name directly in dir to the file's whole content, read as binary so that line ends are
// kept. Folders are not entered and get "<dir>" instead. An empty file gives an empty string,
// which checkFolder tells apart from a name that is not there.
Listing listFolder(const fs::path& dir) {
    Listing result;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            result[name] = "<dir>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        result[name] = content.str();
    }
    return result;
}

// Reads no cells and no pixels. The tests do not depend on each other, so one call can report
// several problems.
void checkState(const EditorContext& ed, Problems& problems) {
    const EditorState& s = ed.state;
    auto fail = [&](const std::string& what) { problems.push_back(what); };
    if (!gridSizeFits(s.gridCols) || !gridSizeFits(s.gridRows))
        fail("grid size " + std::to_string(s.gridCols) + " x " + std::to_string(s.gridRows));
    if (s.cursorX < 1 || s.cursorX > s.gridCols || s.cursorY < 1 || s.cursorY > s.gridRows)
        fail("cursor (" + std::to_string(s.cursorX) + ", " + std::to_string(s.cursorY) + ") off the grid");
    if (s.currentBuffer < 1 || s.currentBuffer > 3) fail("current buffer " + std::to_string(s.currentBuffer));
    if (s.currentColour < 0 || s.currentColour > highestColour(ed))
        fail("colour " + std::to_string(s.currentColour) + " with " + std::to_string(ed.profile.colourCount) +
             " colours");
    const auto status = static_cast<int>(s.editStatus);
    if (status < 1 || status > 3) fail("edit status " + std::to_string(status));
    if (ed.imageCounter < 0) fail("image counter " + std::to_string(ed.imageCounter));
    if (s.blinkColour < 0 || s.blinkColour > 15) fail("blink colour " + std::to_string(s.blinkColour));
    const int mode = ed.screen.mode();
    // Mode 0 is accepted at any time, and no mode is questioned while runningProgram is set.
    if (mode != 0 && mode != ed.profile.screenMode && !ed.runningProgram)
        fail("screen in mode " + std::to_string(mode) + ", profile says " + std::to_string(ed.profile.screenMode));
}

// To be called with no command halfway, since an open file channel or a grid not yet redrawn
// counts as a problem. The stored cells come first and then the pixels that show them; the first
// mismatch returns, so one fault does not bring a message for each cell.
void checkBetweenCommands(const EditorContext& ed, Problems& problems) {
    if (ed.files->isOpen()) problems.push_back("file channel left open");
    const int top = highestColour(ed);
    // Covers the whole store from index 1 and not just the grid in use, so a bad value outside the
    // current size is found too.
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x < kCellStoreSize; ++x)
            for (int y = 1; y < kCellStoreSize; ++y)
                if (const int c = ed.buffers->cell(b, x, y); c < 0 || c > top) {
                    problems.push_back("buffer " + std::to_string(b) + " cell (" + std::to_string(x) + ", " +
                                       std::to_string(y) + ") holds colour " + std::to_string(c));
                    return;
                }
    if (ed.screen.mode() == 0) return;

    // The quit question's box, which may be open when the keys ran out.
    const ScreenProfile& p = ed.profile;
    const double half = p.screenWidth == 640 ? 75 : 95;
    // On a 640 wide screen with scaleX 1 the box spans 320 - 75 = 245 to 320 + 75 = 395. Its
    // pixels are left out below whether or not the box is showing.
    const int boxX0 = nearest(p.screenWidth / 2.0 - p.scaleX * half),
              boxX1 = nearest(p.screenWidth / 2.0 + p.scaleX * half);
    const int boxY0 = nearest(p.screenHeight / 2.0 - 20 * p.scaleY),
              boxY1 = nearest(p.screenHeight / 2.0 + 20 * p.scaleY);
    // The equal-cell rule can put the lowest rows of a grid below the screen,
    // where nothing is drawn.
    auto covered = [&](int x, int y) {
        // Asked before getPixel in both conditions below, so no pixel off the screen is read.
        return (x >= boxX0 && x <= boxX1 && y >= boxY0 && y <= boxY1) || x < 0 || y < 0 || x >= p.screenWidth ||
               y >= p.screenHeight;
    };

    const int b = ed.state.currentBuffer;
    for (int x = 1; x <= ed.state.gridCols; ++x) {
        for (int y = 1; y <= ed.state.gridRows; ++y) {
            const int want = ed.buffers->cell(b, x, y);
            const int px = nearest(previewX(ed, x)), py = nearest(previewY(ed, y));
            if (!covered(px, py) && ed.screen.getPixel(px, py) != want) {
                problems.push_back("preview of cell (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                                   std::to_string(ed.screen.getPixel(px, py)) + ", buffer " + std::to_string(b) +
                                   " holds " + std::to_string(want));
                return;
            }
            const CellRect r = cellRect(ed.layout, x, y);
            // With edges less than 2 apart no pixel lies strictly between them, and the middle
            // worked out below would fall on an edge.
            if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) continue;
            const int cx = (r.x1 + r.x2) / 2, cy = (r.y1 + r.y2) / 2;
            // The middle of an empty cell shows the onion skin's dot, and the
            // mirror axis runs through the middle column of an odd grid.
            const int shown = onionColourAt(ed, x, y) != 0 ? onionColourAt(ed, x, y) : want;
            // With 9 columns the axis runs through column 9 / 2 + 1 = 5. An even count has no
            // middle column, so nothing is skipped.
            const bool onAxis = ed.state.mirrorDrawing && ed.state.gridCols % 2 == 1 && x == ed.state.gridCols / 2 + 1;
            if (!covered(cx, cy) && !onAxis && ed.screen.getPixel(cx, cy) != shown) {
                problems.push_back("grid cell (" + std::to_string(x) + ", " + std::to_string(y) + ") at (" +
                                   std::to_string(cx) + ", " + std::to_string(cy) + ") shows " +
                                   std::to_string(ed.screen.getPixel(cx, cy)) + ", buffer " + std::to_string(b) +
                                   " holds " + std::to_string(want) + " and shows " + std::to_string(shown));
                return;
            }
        }
    }
}

namespace {

// The values of the data lines from lines[i] to the next line that is none,
// i left there: every line but the run's last 65 to 71 characters long.
std::vector<long> dataRun(const std::vector<std::string>& lines, std::size_t& i, Problems& problems) {
    std::vector<long> values;
    const std::size_t first = i;
    while (i < lines.size() && lines[i].compare(0, 5, "data ") == 0) {
        const auto v = dataValues(lines[i]);
        if (!v) {
            problems.push_back("line " + std::to_string(i + 1) + " is no data line: " + lines[i]);
            // i stays on the bad line; callers stop because problems is no longer empty.
            return values;
        }
        const bool last = i + 1 == lines.size() || lines[i + 1].compare(0, 5, "data ") != 0;
        if (!last && (lines[i].size() < 65 || lines[i].size() > 71))
            problems.push_back("data line " + std::to_string(i + 1) + " is " + std::to_string(lines[i].size()) +
                               " characters long");
        values.insert(values.end(), v->begin(), v->end());
        ++i;
    }
    // A run may end at the end of the file, at an empty line or at a remark, such as the one
    // before a mask. Another line here would be neither data nor the start of a next part.
    if (i < lines.size() && !lines[i].empty() && lines[i].compare(0, 4, "Rem ") != 0)
        problems.push_back("line " + std::to_string(i + 1) + " is no data line: " + lines[i]);
    if (first == i) problems.push_back("data lines missing at line " + std::to_string(first + 1));
    return values;
}

// Whether an array of DATA values is one the editor saves: n + 1 values,
// the count of a cols x rows shape, an image rows + 2 high.
bool arrayProblems(const std::string& where, const std::vector<long>& values, long n, long cols, long rows,
                   Problems& problems) {
    // n is the upper bound in the DIM and elements count from 0, so a bound of 40 needs 41 values.
    // Only this mismatch returns false; the ones below are recorded and still return true.
    if (static_cast<long>(values.size()) != n + 1) {
        problems.push_back(where + " dims " + std::to_string(n + 1) + " elements and holds " +
                           std::to_string(values.size()) + " data values");
        return false;
    }
    const double c = static_cast<double>(cols), r = static_cast<double>(rows);
    // A block may come from a screen of either layout, so the count for mode 12 or for mode 13
    // will do.
    const long countFor16 = elementCount(12, 0, 0, c, r), countFor256 = elementCount(13, 0, 0, c, r);
    if (n != countFor16 && n != countFor256)
        problems.push_back(where + " dims " + std::to_string(n) + " elements for a " + std::to_string(cols) + " x " +
                           std::to_string(rows) + " shape");
    // The second element is the image's height, two more than the rows of cells: 16 rows give 18.
    if (values.size() > 1 && values[1] != rows + 2)
        problems.push_back(where + " holds an image " + std::to_string(values[1]) + " rows high for " +
                           std::to_string(rows) + " rows of cells");
    return true;
}

// The cast loses nothing, as dataValues has refused values outside 16 bits. The mask is worked out
// afresh from the image, so that the file's own mask can be compared with it value by value.
std::vector<long> maskFor(const std::vector<long>& values, int mode) {
    GraphicsArray image;
    for (const long v : values) image.elements.push_back(static_cast<int16_t>(v));
    const GraphicsArray mask = spriteMask(image, mode);
    return {mask.elements.begin(), mask.elements.end()};
}

// A play loop from lines[i] on: the last thing in the file, as the save
// writes it for the frames it names, each of them a masked block before it.
void playLoopProblems(const std::vector<std::string>& lines, std::size_t i, const std::vector<std::string>& masked,
                      int cols, int rows, const ModeFacts* screen, Problems& problems) {
    const std::string where = "the play loop at line " + std::to_string(i + 1);
    // Collects from the text what playLoop needs, so that the loop can be written again and
    // compared. A null screen gives a width and height of 0 and is reported before playLoop is
    // called.
    PlayLoopFrames frames{{}, 0, cols, rows, screen ? screen->width : 0, screen ? screen->height : 0};
    // The frame number looked for is the count of frames found so far, so only lines numbered 0,
    // 1, 2 and on, in that order, are taken up.
    for (std::size_t k = i; k < lines.size(); ++k) {
        const auto mask =
            between(lines[k], "if f = " + std::to_string(frames.counters.size()) + " then put(x, y),mask", "");
        if (!mask) continue;
        // From "if f = 0 then put(x, y),mask3,and" mask is "3,and" and number "3", which is
        // compared as text with the numbers of the masked blocks.
        const std::string number = mask->substr(0, mask->find(','));
        if (std::find(masked.begin(), masked.end(), number) == masked.end())
            problems.push_back(where + " puts mask" + number + ", which no block before it holds");
        frames.counters.push_back(static_cast<int>(digitsValue(number).value_or(-1)));
    }
    // lines[i] is the empty line and lines[i + 1] the remark, so the background array is looked
    // for in the fourth line of the loop.
    const auto back = i + 3 < lines.size() ? between(lines[i + 3], "dim back(", "") : std::nullopt;
    const auto n = back ? strValue(back->substr(0, back->find(')'))) : std::nullopt;
    frames.elements = n.value_or(-1);
    if (!screen || frames.counters.empty() || !n) {
        problems.push_back(where + " names no frames, no screen or no background array");
        return;
    }
    const std::vector<std::string> want = playLoop(frames);
    // Takes in everything to the end of the file, so an altered, missing or added line fails the
    // same single test.
    const std::vector<std::string> got(lines.begin() + static_cast<long>(i), lines.end());
    if (got != want) problems.push_back(where + " is not whole, or something follows it");
}

}  // namespace

// Splits the content and checks its line ends, then looks at the title and screen lines, then at
// the blocks one after another. Each stage relies on the one before: a broken line end or title
// returns at once, and a bad screen line keeps the block loop from starting.
Problems programFileProblems(const std::string& content) {
    Problems problems;
    if (!endsWith(content, "\r\n")) problems.push_back("last line does not end in CR LF");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t lf = content.find('\n', start);
        // A last line without LF is still kept as a line; the test at the top has already reported
        // it.
        if (lf == std::string::npos) lf = content.size();
        std::string line = content.substr(start, lf - start);
        if (lf < content.size()) {
            if (line.empty() || line.back() != '\r') {
                problems.push_back("line " + std::to_string(lines.size() + 1) + " ends in LF without CR");
                return problems;
            }
            line.pop_back();
        }
        if (line.find('\r') != std::string::npos)
            problems.push_back("a CR inside line " + std::to_string(lines.size() + 1));
        lines.push_back(line);
        start = lf + 1;
    }
    if (lines.size() < 3 || lines[0] != "Rem The Tessaro Version 2.0" || !lines[1].empty()) {
        problems.push_back("no title remark at the start");
        return problems;
    }
    // The prefix ends in a blank and strValue wants one of its own, so "defint a-z:screen  12"
    // leaves " 12" and gives 12. A line that does not fit becomes 0 and fails the range test.
    const auto mode = between(lines[2], "defint a-z:screen ", "");
    const long screenMode = (mode ? strValue(*mode) : std::nullopt).value_or(0);
    if (screenMode < 1 || screenMode > 13) problems.push_back("bad screen line: " + lines[2]);

    // Null for a mode the table does not hold; the places of the blocks are then not checked.
    const ModeFacts* screen = modeFacts(static_cast<int>(screenMode));
    const bool graphics = screen && screen->graphics();
    std::size_t i = 3;
    int blocks = 0;
    std::vector<std::string> maskedArrays;
    int lastCols = 0, lastRows = 0;
    // Each turn starts with i on the empty line before a block and leaves it just after the
    // block's data. Later positions follow from earlier ones, so the first problem ends the walk.
    while (i < lines.size() && problems.empty()) {
        const std::string where = "block " + std::to_string(++blocks) + " at line " + std::to_string(i + 1);
        // A play loop starts with an empty line just as a block does, so it has to be recognised
        // before the block tests. It is compared up to the end of the file, which leaves nothing
        // more to walk.
        if (i + 1 < lines.size() && lines[i].empty() && lines[i + 1].compare(0, 13, kPlayLoopRemark) == 0) {
            playLoopProblems(lines, i, maskedArrays, lastCols, lastRows, graphics ? screen : nullptr, problems);
            break;
        }
        // The shortest block needs six lines before its data: empty, DIM, read, put, empty and
        // size remark. This also makes lines[i + 1] and lines[i + 2] valid below.
        if (i + 6 > lines.size()) {
            problems.push_back(where + " is cut short");
            break;
        }
        const auto dim = between(lines[i + 1], "dim image", ")");
        std::string number, count;
        // "3( 40" splits into number "3" and count " 40". The blank stays in count, because the
        // lines built from it below must match the file exactly.
        if (dim && dim->find('(') != std::string::npos) {
            number = dim->substr(0, dim->find('('));
            count = dim->substr(dim->find('(') + 1);
        }
        const auto n = strValue(count);
        const bool masked = lines[i + 2].compare(0, 8, "dim mask") == 0;
        const std::string image = "image" + number, mask = "mask" + number;
        // The lines a block begins with, after the empty line and its DIM.
        const std::vector<std::string> head =
            masked ? std::vector<std::string>{"dim " + mask + "(" + count + ")",
                                              "for i = 0 to " + count + ":read " + image + "(i):next",
                                              "for i = 0 to " + count + ":read " + mask + "(i):next"}
                   : std::vector<std::string>{"for i = 0 to " + count + ":read " + image + "(i):next"};
        // Index of the first put line: i + 3 without a mask, i + 5 with one.
        const std::size_t puts = i + 2 + head.size();
        // A bound of at least 1 means two elements or more, so values[0] and values[1] exist once
        // the count is right. The room asked for after puts reaches the size remark even with two
        // put lines.
        bool begins = lines[i].empty() && digitsValue(number) && n && *n >= 1 && puts + 4 <= lines.size();
        for (std::size_t k = 0; begins && k < head.size(); ++k) begins = lines[i + 2 + k] == head[k];
        const std::size_t putCount = masked ? 2 : 1;
        if (begins) begins = lines[puts + putCount].empty();
        if (!begins) {
            problems.push_back(where + " does not begin as a block does");
            break;
        }
        // Each block is put at the place of its number on the file's screen.
        if (graphics) {
            const auto place = blockPlace(*digitsValue(number), screen->width, screen->height);
            const std::string at = place ? "put(" + std::to_string(place->x) + "," + numberText(place->y) + ")," : "";
            // The mask has ones where the image has colour 0, so "and" keeps the background around
            // the shape and clears the place of the shape, and "or" then adds the image. That is
            // why the mask has to come first.
            const std::vector<std::string> want = masked
                                                      ? std::vector<std::string>{at + mask + ",and", at + image + ",or"}
                                                      : std::vector<std::string>{at + image};
            for (std::size_t k = 0; k < putCount; ++k) {
                if (!place || lines[puts + k] != want[k])
                    problems.push_back(where + " is put with " + lines[puts + k] + ", not " +
                                       (place ? want[k] : "no place"));
            }
        }
        i = puts + putCount + 1;
        const auto size = between(lines[i], "Rem Image size : ", "");
        const std::size_t x = size ? size->find(" x ") : std::string::npos;
        // For " 16 x  16" the separator is found at 3, which leaves " 16" before it and " 16"
        // after it, each with the blank that strValue needs.
        const auto cols = x != std::string::npos ? strValue(size->substr(0, x)) : std::nullopt;
        const auto rows = x != std::string::npos ? strValue(size->substr(x + 3)) : std::nullopt;
        if (!cols || !rows || !gridSizeFits(static_cast<int>(*cols)) || !gridSizeFits(static_cast<int>(*rows))) {
            problems.push_back(where + " has a bad size remark: " + lines[i]);
            break;
        }
        ++i;
        // Moves i past the image's values, to the remark before the mask or to the empty line
        // before the next part.
        const std::vector<long> values = dataRun(lines, i, problems);
        if (!problems.empty()) break;
        if (!arrayProblems(where, values, *n, *cols, *rows, problems)) break;
        if (masked) {
            const std::string remark = "Rem " + mask + " : all ones where " + image + " has colour 0";
            if (i >= lines.size() || lines[i] != remark) {
                problems.push_back(where + " has no remark before its mask");
                break;
            }
            ++i;
            const std::vector<long> maskValues = dataRun(lines, i, problems);
            if (!problems.empty() || !arrayProblems(where + "'s mask", maskValues, *n, *cols, *rows, problems)) break;
            // The block's layout is that of the screen it was saved on,
            // which its width element tells: W or 8 x W bits a row.
            const int layout = values[0] == 8 * (*cols + 2) ? 13 : 12;
            if (maskValues != maskFor(values, layout))
                problems.push_back(where + "'s mask is not the mask of its image");
            // Kept for the play loop, which may name only masks from blocks before it.
            maskedArrays.push_back(number);
        }
        // The play loop is written again with the size of the last block before it.
        lastCols = static_cast<int>(*cols);
        lastRows = static_cast<int>(*rows);
    }
    return problems;
}

bool dataFileLoads(const fs::path& dir, const std::string& name) {
    PosixFileSystem system;
    FileLayer files(dir, system);
    files.openFile(name, FileMode::Random, 2);
    // Only whether a shape came out is kept, so that the file is closed before returning in either
    // case.
    const bool loads = readShapeData(files).has_value();
    files.closeFile();
    return loads;
}

// Names in the earlier listing must still be there, and then each kind of file has its own rule: a
// data file with content may not change, a program file may only grow at its end, and other files
// may neither change nor appear.
void checkFolder(const fs::path& dir, const Listing& before, Problems& problems) {
    const Listing after = listFolder(dir);
    for (const auto& [name, content] : before)
        if (!after.count(name)) problems.push_back(name + " is gone");
    for (const auto& [name, content] : after) {
        const auto old = before.find(name);
        // False both for a new name and for a file that was empty before, so an empty file may be
        // filled as a new one would. Where the two cases differ, old is tested as well.
        const bool held = old != before.end() && !old->second.empty();
        const std::string kind = upper(fs::path(name).extension().string());
        if (name[0] == '.') {
            problems.push_back("hidden file " + name + " left behind");
        } else if (held && old->second == "<dir>") {
            if (content != "<dir>") problems.push_back("folder " + name + " replaced");
        } else if (kind == ".VGA") {
            // A file that was empty before may stay empty, a new one may not, and content where
            // there was none has to load.
            if (held && content != old->second) {
                problems.push_back("data file " + name + " changed");
            } else if (!held && content.empty() && old == before.end()) {
                problems.push_back("empty data file " + name + " created");
            } else if (!held && !content.empty() && !dataFileLoads(dir, name)) {
                problems.push_back("data file " + name + " does not load");
            }
        } else if (kind == ".BAS") {
            // The old content must be the exact beginning of the new one. If the file became
            // shorter, compare sees fewer characters and the two differ.
            if (held && content.compare(0, old->second.size(), old->second) != 0) {
                problems.push_back("program file " + name + " lost what it held");
            } else if (!content.empty() && (!held || content != old->second)) {
                // Reached only for new or added content, so a program file that already held
                // something and did not change is not parsed.
                for (const std::string& p : programFileProblems(content)) problems.push_back(name + ": " + p);
            } else if (content.empty() && old == before.end()) {
                problems.push_back("empty program file " + name + " created");
            }
        } else if (old == before.end()) {
            problems.push_back("unexpected file " + name);
        } else if (content != old->second) {
            problems.push_back(name + " changed");
        }
    }
}

}  // namespace tessaro::soak
