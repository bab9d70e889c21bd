/*
 * Works out where shapes are kept and how a path looks on the text screen. shapesFolder calls
 * documentsFolder, which first needs homeFolder, then reads user-dirs.dirs and hands its text to
 * documentsDirIn, where valueOfLine parses one line at a time. The search reaches the outside only
 * through the functions of SessionLookup, which systemSession fills with the real environment,
 * files and account. A file that is missing or of no use leads to the home folder, while an
 * unknown home folder throws.
 */
#include "app/documents_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "disk/file_system.h"

namespace tessaro {

namespace {

constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
// More than any user-dirs.dirs holds; a larger file is not the desktop's.
constexpr size_t kMostUserDirsBytes = 64 * 1024;

std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Drops prefix from the front of s only on a match; on a miss s is unchanged, so valueOfLine can
// try "$HOME" and then look for "/" at the same place.
bool take(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// One line "XDG_DOCUMENTS_DIR="value"", as the desktop writes and reads it:
// the value is "$HOME" with an optional "/..." after it, or an absolute path;
// a backslash takes the next character as it is. A value with a NUL byte is
// not taken: the system would read the path only up to it, and so name
// another folder than the line does.
std::optional<std::string> valueOfLine(std::string_view line, const std::string& home) {
    line = skipBlanks(line);
    if (!take(line, kKey)) return std::nullopt;
    line = skipBlanks(line);
    if (!take(line, "=")) return std::nullopt;
    line = skipBlanks(line);
    if (!take(line, "\"")) return std::nullopt;
    std::string value;
    if (take(line, "$HOME")) {
        // The closing quote stays in line for the loop below, so "$HOME" alone gives home, while
        // "$HOMEWORK/x" stops here.
        if (line.empty() || (line.front() != '/' && line.front() != '"')) return std::nullopt;
        value = home;
    } else if (line.empty() || line.front() != '/') {
        return std::nullopt;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        // Slashes at the end go, so "/srv/a//" gives "/srv/a", while "/" keeps its one. What
        // follows the closing quote is not looked at, a "\r" included.
        if (line[i] == '"') {
            while (value.size() > 1 && value.back() == '/') value.pop_back();
            return value;
        }
        // The backslash is stepped over before the NUL check, so an escaped quote joins the value
        // without ending it, and an escaped NUL is still refused.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        if (line[i] == '\0') return std::nullopt;
        value += line[i];
    }
    return std::nullopt;  // no closing quote
}

std::optional<std::string> absoluteVariable(const SessionLookup& session, const char* name) {
    std::optional<std::string> value = session.variable(name);
    if (value && !value->empty() && value->front() == '/') return value;
    return std::nullopt;
}

}  // namespace

std::string homeFolder(const SessionLookup& session) {
    if (std::optional<std::string> home = absoluteVariable(session, "HOME")) return *home;
    if (std::optional<std::string> home = session.accountHome(); home && !home->empty() && home->front() == '/')
        return *home;
    throw DocumentsFolderError("cannot find your home folder (HOME is not set to an absolute path)");
}

SessionLookup systemSession() {
    SessionLookup s;
    s.variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
    // Only a regular file is read: opening a pipe put there must not wait.
    s.fileText = [](const std::filesystem::path& file) -> std::optional<std::string> {
        // O_NONBLOCK lets the open of a pipe without a writer return at once. The type is then
        // checked on the descriptor, so the file checked is the very one that is read.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        std::optional<std::string> text;
        struct stat facts {};
        if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode)) {
            std::string bytes(kMostUserDirsBytes, '\0');
            size_t got = 0;
            for (;;) {
                // A signal that keeps arriving ends the reading as an error would.
                const ssize_t n = uninterrupted([&] { return ::read(fd, bytes.data() + got, bytes.size() - got); });
                // Ends at the end of the file, on an error or with the buffer full. A larger file
                // yields its first 64 KiB; an error yields none, even after some bytes came in.
                if (n <= 0 || (got += static_cast<size_t>(n)) == bytes.size()) {
                    if (n >= 0) text = bytes.substr(0, got);
                    break;
                }
            }
        }
        ::close(fd);
        return text;
    };
    s.accountHome = []() -> std::optional<std::string> {
        // sysconf gives -1 when it knows no limit; 16384 bytes serve then.
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
            return std::nullopt;
        // pw_dir points into buffer, so the text is copied before the buffer goes.
        return std::string(found->pw_dir);
    };
    return s;
}

std::optional<std::string> documentsDirIn(const std::string& userDirs, const std::string& home) {
    std::optional<std::string> found;
    std::istringstream lines(userDirs);
    for (std::string line; std::getline(lines, line);) {
        // A later line that valueOfLine refuses leaves the earlier value standing.
        if (std::optional<std::string> value = valueOfLine(line, home)) found = std::move(value);
    }
    return found;
}

std::filesystem::path documentsFolder(const SessionLookup& session) {
    // Comes first even if the file would name an absolute path, so an unknown home throws in
    // either case.
    const std::string home = homeFolder(session);
    const std::filesystem::path config = absoluteVariable(session, "XDG_CONFIG_HOME").value_or(home + "/.config");
    if (const std::optional<std::string> text = session.fileText(config / "user-dirs.dirs")) {
        if (std::optional<std::string> documents = documentsDirIn(*text, home)) return *documents;
    }
    return home;
}

std::string textScreenForm(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // For "\xC3\xBC" the lead gives 3, and 3 << 6 | 0x3C is 0xFC.
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1Fu) : extra == 2 ? (lead & 0x0Fu) : (lead & 0x07u);
        bool whole = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) whole = false;
            else cp = (cp << 6) | (next & 0x3Fu);
        }
        // Only the lead is passed over, so the byte after it is tried as a lead itself: "\xC3("
        // gives "?(".
        if (!whole) {
            out += '?';
            ++i;
            continue;
        }
        i += 1 + static_cast<size_t>(extra);
        if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else {
            const unsigned char shown = cp >= 0x80 ? cp437FromUnicode(cp) : 0;
            out += shown ? static_cast<char>(shown) : '?';
        }
    }
    return out;
}

std::filesystem::path shapesFolder(const SessionLookup& session) {
    return documentsFolder(session) / "Tessaro";
}

}  // namespace tessaro
