/*
 * Decides which names the file channel accepts and matches names regardless of case. Letters are
 * told by ASCII ranges, not by locale, so a byte above 127 is refused in a name and folds to
 * itself.
 */
#include "disk/file_names.h"

#include <algorithm>

#include "disk/error_numbers.h"

namespace tessaro {

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// The rules leave no way to a separator, "..", a blank or a control byte.
int fileNameError(std::string_view name) {
    // Tested first, since the colon would otherwise fail the base check and give kBadFileName.
    if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') return kDiskNotReady;
    // The first dot splits: "A.B.C" leaves the extension "B.C", refused for its dot.
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8) return kBadFileName;
    if (!std::all_of(base.begin(), base.end(), [](char c) { return isLetter(c) || isDigit(c); })) return kBadFileName;
    if (dot == std::string_view::npos) return 0;
    const std::string_view ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > 3 || !std::all_of(ext.begin(), ext.end(), isLetter)) return kBadFileName;
    return 0;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads a.size() characters from b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string foldedCase(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), lower);
    return folded;
}

}  // namespace tessaro
