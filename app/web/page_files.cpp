/*
 * Reduces the name of a file picked in the browser to a kind and a short plain base, checks the
 * bytes, and stores, deletes or draws shapes in the folder. Storing works from the ChosenFile that
 * chosenFile returns, so that call comes first. The FileLayer tells how a name is spelt in the
 * folder, while the bytes are written and files removed through the FileSystem passed beside it;
 * both must stand for the same folder. Storing, deleting and importing give refusals back as text,
 * empty for success; naming a file and drawing a stored shape throw instead.
 */
#include "app/web/page_files.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "device/ascii.h"
#include "device/cp437.h"
#include "device/device_error.h"
#include "disk/file_errors.h"
#include "disk/file_layer.h"
#include "disk/name_listing.h"
#include "disk/replacing_file.h"
#include "files/error_messages.h"
#include "files/exchange/png_exchange.h"
#include "files/program_file_scan.h"
#include "files/shape_data.h"

namespace tessaro {

namespace {

constexpr std::size_t kMostNameChars = 8;
// Counted in decoded characters, not bytes, so an accented letter takes one of the forty.
constexpr std::size_t kShownNameChars = 40;

// Plain ASCII only, whatever the locale; plainSpelling relies on this when it narrows the
// character to a char.
bool isLetterOrDigit(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The plain Latin letters of the accented ones (Latin-1 and Latin
// Extended-A), as a name is spelt without its accents: é is E, ß is SS, æ
// AE. Letters of other scripts have none, and are left out of a name.
struct PlainLetters {
    // Both ends belong to the range.
    char32_t first, last;
    const char* plain;
};
// The ranges do not overlap, so the order of the rows does not matter. Small and capital letters
// give the same capitals. 0xD7 and 0xF7, the multiplication and division signs, are in no row and
// so drop out of a name.
constexpr PlainLetters kPlainLetters[] = {
    {0xC0, 0xC5, "A"},   {0xC6, 0xC6, "AE"},  {0xC7, 0xC7, "C"},   {0xC8, 0xCB, "E"},    {0xCC, 0xCF, "I"},
    {0xD0, 0xD0, "D"},   {0xD1, 0xD1, "N"},   {0xD2, 0xD6, "O"},   {0xD8, 0xD8, "O"},    {0xD9, 0xDC, "U"},
    {0xDD, 0xDD, "Y"},   {0xDE, 0xDE, "TH"},  {0xDF, 0xDF, "SS"},  {0xE0, 0xE5, "A"},    {0xE6, 0xE6, "AE"},
    {0xE7, 0xE7, "C"},   {0xE8, 0xEB, "E"},   {0xEC, 0xEF, "I"},   {0xF0, 0xF0, "D"},    {0xF1, 0xF1, "N"},
    {0xF2, 0xF6, "O"},   {0xF8, 0xF8, "O"},   {0xF9, 0xFC, "U"},   {0xFD, 0xFD, "Y"},    {0xFE, 0xFE, "TH"},
    {0xFF, 0xFF, "Y"},   {0x100, 0x105, "A"}, {0x106, 0x10D, "C"}, {0x10E, 0x111, "D"},  {0x112, 0x11B, "E"},
    {0x11C, 0x123, "G"}, {0x124, 0x127, "H"}, {0x128, 0x131, "I"}, {0x132, 0x133, "IJ"}, {0x134, 0x135, "J"},
    {0x136, 0x138, "K"}, {0x139, 0x142, "L"}, {0x143, 0x14B, "N"}, {0x14C, 0x151, "O"},  {0x152, 0x153, "OE"},
    {0x154, 0x159, "R"}, {0x15A, 0x161, "S"}, {0x162, 0x167, "T"}, {0x168, 0x173, "U"},  {0x174, 0x175, "W"},
    {0x176, 0x178, "Y"}, {0x179, 0x17E, "Z"}, {0x17F, 0x17F, "S"},
};

std::string plainSpelling(char32_t c) {
    if (isLetterOrDigit(c)) return asciiUpper(std::string(1, static_cast<char>(c)));
    for (const PlainLetters& p : kPlainLetters)
        if (c >= p.first && c <= p.last) return p.plain;
    // Spaces, dots, brackets and letters of other scripts end here and add nothing to the name.
    return {};
}

// A chosen file's name as the page's messages quote it: its letters as
// they are, whatever the script, and control characters, quotes,
// backslashes escaped (bytes that are no UTF-8 shown as the replacement
// character, as the browser shows them), cut with "..." past
// maxChars characters, so that the message stays one short line.
std::string quotedName(const std::string& name, std::size_t maxChars) {
    std::string out = "'";
    // Decoded before it is cut, so that the cut cannot fall inside a character of several bytes.
    const std::vector<char32_t> chars = decodeUtf8(name.c_str());
    for (std::size_t i = 0; i < chars.size() && i < maxChars; ++i) {
        const char32_t c = chars[i];
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || (c >= 127 && c < 0xA0)) {
            // Room for the backslash, the x, two digits and the closing zero: c is below 0xA0
            // here, so two digits are enough.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
            out += hex;
        } else {
            appendUtf8(out, c);
        }
    }
    // A name of exactly maxChars characters is whole and gets no dots.
    if (chars.size() > maxChars) out += "...";
    return out + "'";
}

// The editor's own words where a load or a save would refuse the file, and
// what the page adds.
constexpr const char* kInvalidDataFile = "Invalid data file !";
constexpr const char* kNotText = "is not text";
constexpr const char* kTooLarge = "is too large";
constexpr const char* kNotStored = "it was not stored.";

}  // namespace

// A picture takes the .VGA branch too, since what is stored of it is a shape.
std::string ChosenFile::storedName() const {
    return base + (kind == ChosenKind::ProgramFile ? ".BAS" : ".VGA");
}

ChosenFile chosenFile(const std::string& fileName) {
    const std::string shown = quotedName(fileName, kShownNameChars);
    // The last dot counts: "a.b.png" has the extension PNG and the stem "a.b", which becomes AB.
    const std::size_t dot = fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : asciiUpper(fileName.substr(dot + 1));
    ChosenFile file{ChosenKind::DataFile, {}, {}};
    if (extension == "VGA") {
        file.kind = ChosenKind::DataFile;
    } else if (extension == "BAS") {
        file.kind = ChosenKind::ProgramFile;
    } else if (extension == "PNG") {
        file.kind = ChosenKind::Picture;
    } else {
        throw ExchangeRefused(shown + " is not a shape file (.VGA, .BAS) or a picture (.PNG)");
    }
    const std::string stem = fileName.substr(0, dot == std::string::npos ? fileName.size() : dot);
    for (const char32_t c : decodeUtf8(stem.c_str())) file.base += plainSpelling(c);
    // Cut after the spelling, so a letter spelt as two counts as two: "Æsop Łódź" gives AESOPLODZ,
    // nine letters, and is cut to AESOPLOD. The minimum keeps a shorter name from being padded
    // with zero characters.
    file.base.resize(std::min(file.base.size(), kMostNameChars));
    if (file.base.empty()) throw ExchangeRefused(shown + " has no letters or digits to name the shape by");
    // A change of case alone is not told to the pupil; a dropped, respelt or cut letter is.
    if (file.base != asciiUpper(stem)) file.renamedFrom = shown;
    return file;
}

std::string renamedNote(const ChosenFile& file) {
    if (file.renamedFrom.empty()) return {};
    return file.renamedFrom + " is named " + file.base + " here: a shape's name is up to 8 letters A to Z and digits.";
}

// A DeviceError passes through to serveRequests, which turns it into the answer, whereas
// storeChosenFile words its own.
bool isStored(FileLayer& files, const ChosenFile& file) {
    return files.holdsSomething(files.listNames(), file.storedName());
}

// Depends on its arguments alone, so storeFile can ask before it offers a replacement and
// storeChosenFile can ask again. A picture must not be passed: it would be scanned as program
// text.
std::string uploadRefusal(const ChosenFile& file, std::span<const std::uint8_t> bytes) {
    const std::string stored = file.storedName();
    if (file.kind == ChosenKind::DataFile) {
        if (bytes.empty()) return std::string(kInvalidDataFile) + " " + stored + " is empty: " + kNotStored;
        if (!shapeDataOf(bytes)) return std::string(kInvalidDataFile) + " " + stored + " was not stored.";
        return {};
    }
    if (bytes.empty()) return stored + " is empty: " + kNotStored;
    const ProgramFileFacts facts = scanProgramText(bytes);
    // Size comes before text, so a huge file of random bytes is reported as too large.
    if (facts.tooLarge) return "File " + stored + " " + kTooLarge + ": " + kNotStored;
    if (!facts.text) return "File " + stored + " " + kNotText + ": " + kNotStored;
    return {};
}

std::string storeChosenFile(FileLayer& files, FileSystem& fs, const std::filesystem::path& folder,
                            const ChosenFile& file, std::span<const std::uint8_t> bytes) {
    const std::string stored = file.storedName();
    if (std::string refused = uploadRefusal(file, bytes); !refused.empty()) return refused;
    std::string spelling;
    try {
        // The spelling found in the folder is kept: with rocket.bas stored, an upload of
        // ROCKET.BAS replaces that file instead of adding a second one that differs only in case.
        spelling = files.listNames().spellingOf(stored).value_or(stored);
    } catch (const DeviceError& e) {
        return stored + " was not stored: " + errorMessage(e.number());
    }
    const int err = replaceFile(fs, folder / spelling, bytes);
    if (err == 0) return {};
    return stored + " was not stored: " + errorMessage(deviceErrorFor(err, FileStep::Writing));
}

std::string deleteStoredFile(FileLayer& files, FileSystem& fs, const std::filesystem::path& folder,
                             const std::string& name) {
    // Asked before anything is looked up, so a file the editor has open is never removed under it.
    if (files.isOpen()) return name + " was not deleted: the editor is using the files.";
    std::optional<std::string> spelling;
    try {
        spelling = files.listNames().spellingOf(name);
    } catch (const DeviceError& e) {
        return name + " was not deleted: " + errorMessage(e.number());
    }
    // The lookup ignores case, so the spelling is compared again: SHIP.VGA does not delete
    // Ship.VGA. A name with a path in it, such as "../SHIP.BAS", matches no listed name, which
    // keeps the removal inside the folder.
    if (!spelling || *spelling != name) return name + " is not stored.";
    if (const int err = fs.unlink(folder / name); err != 0)
        return name + " was not deleted: " + errorMessage(deviceErrorFor(err, FileStep::Writing));
    // Gone from the folder once the removal is synced; a failing sync
    // leaves nothing to undo.
    fs.syncDirectory(folder);
    return {};
}

// One string a key press, so SHIP gives seven.
std::vector<std::string> loadKeys(const std::string& base) {
    std::vector<std::string> keys{"L", "\r"};
    for (const char c : base) keys.emplace_back(1, c);
    keys.emplace_back("\r");
    return keys;
}

std::vector<std::string> runKeys(const std::string& base) {
    std::vector<std::string> keys{"R", "\r"};
    for (const char c : base) keys.emplace_back(1, c);
    keys.emplace_back("\r");
    return keys;
}

std::string importPicture(FileLayer& files, const std::string& base, const DecodedPicture& picture, int requestedMode,
                          ProgramForm form) {
    try {
        // The cells are worked out before writeShapeFiles is entered, so a picture that is refused
        // leaves no file behind.
        writeShapeFiles(files, base, pictureCells(picture, requestedMode, "the picture"), form);
    } catch (const ExchangeRefused& e) {
        return e.what();
    } catch (const ExchangeWriteFailed& e) {
        return e.what();
    }
    return {};
}

IndexedImage storedShapePicture(FileLayer& files, const std::string& base, int scale) {
    try {
        return shapePicture(readShapeCells(files, base), scale);
    } catch (const DeviceError& e) {
        // Reworded as ExchangeRefused because answerShapePicture catches only that; a refusal
        // thrown by the reading itself passes unchanged.
        throw ExchangeRefused(base + ".VGA cannot be read: " + errorMessage(e.number()));
    }
}

}  // namespace tessaro
