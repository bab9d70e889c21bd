/*
 * Writes names that carry their writer and later reads them back to tell whether that writer is
 * gone. tempName joins target, process id, count and host; staleTempFor takes the same pieces
 * apart from the right, drops the count and passes the rest to writerEnded. The two must change
 * together. No file is touched here: fs is asked for this host and for running processes.
 */
#include "disk/temp_names.h"

#include <algorithm>
#include <string_view>

#include "disk/file_names.h"

namespace tessaro {

namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kHostLength = 32;

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The host as a name may carry it: letters, digits and hyphens, never a dot,
// which ends the target's part of the name.
std::string hostPart(const std::string& host) {
    std::string part = host.substr(0, kHostLength);
    for (char& c : part) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!kept) c = '-';
    }
    // A host with no name still gives the tag something after its last hyphen.
    return part.empty() ? "-" : part;
}

}  // namespace

std::string tempName(const std::string& target, const ProcessName& writer, unsigned long count) {
    return "." + target + "." + std::to_string(writer.pid) + "-" + std::to_string(count) + "-" + hostPart(writer.host) +
           std::string(kSuffix);
}

std::string writerTag(const ProcessName& writer) {
    return std::to_string(writer.pid) + "-" + hostPart(writer.host);
}

bool writerOnThisHost(std::string_view tag, FileSystem& fs) {
    const std::size_t dash = tag.find('-');
    if (dash == std::string_view::npos) return false;
    const std::string_view pid = tag.substr(0, dash);
    // The host may hold hyphens of its own, so only the first one ends the id. Nine digits at most
    // keep the id within a 32-bit long: 999999999 fits.
    return allDigits(pid) && pid.size() <= 9 && tag.substr(dash + 1) == hostPart(fs.self().host);
}

bool writerEnded(std::string_view tag, FileSystem& fs) {
    // Must come first: it proves the id is digits that std::stol can take, and an id means nothing
    // on another host.
    if (!writerOnThisHost(tag, fs)) return false;
    return !fs.processRunning(std::stol(std::string(tag.substr(0, tag.find('-')))));
}

namespace {

// Whether name is a temporary file whose writer will not finish it, for a
// target that the test accepts.
template <typename TargetTest>
bool staleTempFor(std::string_view whole, FileSystem& fs, TargetTest acceptsTarget) {
    // The length is tested first: ".tmp" passes the other two tests, but the length of middle
    // would wrap below zero.
    if (whole.size() <= 1 + kSuffix.size() || whole.front() != '.' ||
        whole.substr(whole.size() - kSuffix.size()) != kSuffix)
        return false;
    const std::string_view middle = whole.substr(1, whole.size() - 1 - kSuffix.size());
    // hostPart leaves no dot, so the last one ends the target, however many the target has.
    const std::size_t dot = middle.rfind('.');
    if (dot == std::string_view::npos || !acceptsTarget(middle.substr(0, dot))) return false;
    const std::string_view tag = middle.substr(dot + 1);
    if (allDigits(tag)) return true;

    // pid-count-host: the writer is the tag without its count.
    const std::size_t first = tag.find('-');
    const std::size_t second = first == std::string_view::npos ? first : tag.find('-', first + 1);
    if (second == std::string_view::npos || !allDigits(tag.substr(first + 1, second - first - 1))) return false;
    // "1234-7-lab" becomes "1234" and "-lab", joined to the tag "1234-lab".
    return writerEnded(std::string(tag.substr(0, first)) + std::string(tag.substr(second)), fs);
}

}  // namespace

bool isStaleTemp(const std::string& name, FileSystem& fs) {
    return staleTempFor(name, fs, [](std::string_view target) { return fileNameError(target) == 0; });
}

bool isStaleTempOf(std::string_view name, std::string_view targetPrefix, FileSystem& fs) {
    return staleTempFor(
        name, fs, [&](std::string_view target) { return target.substr(0, targetPrefix.size()) == targetPrefix; });
}

}  // namespace tessaro
