/*
 * Turns the attached text screen into UTF-8 rows on a stream, and bytes from the keyboard
 * descriptor into keys through the decoder. When raw_ is set, polls and presented frames redraw
 * the rows that differ from shown_; when it is empty, the screen is written only by finish. Each
 * redraw leaves the cursor on the line below the last row and the next one counts upward from
 * there, so other output in between would put the rows in the wrong place.
 */
#include "device/terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>

#include "device/cp437.h"
#include "device/keys.h"

namespace tessaro {

namespace {

// CSI sequences of the cursor movement the redraw uses; none of them clears
// the screen or touches the scrollback.
std::string cursorUp(size_t rows) {
    // The carriage return is needed because moving up keeps the column. Terminals take a count of
    // 0 as 1, so the caller skips this when no rows are shown.
    return "\r\x1b[" + std::to_string(rows) + "A";
}
constexpr const char* kClearToLineEnd = "\x1b[K";
constexpr const char* kClearBelow = "\x1b[J";

ByteRead readByte(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    // A wait broken off by a signal counts as no key, so the caller polls again rather than taking
    // the input as ended.
    if (ready == 0 || (ready < 0 && errno == EINTR)) return {ByteRead::Kind::Nothing};
    if (ready < 0) return {ByteRead::Kind::End};
    unsigned char b = 0;
    const ssize_t n = ::read(fd, &b, 1);
    if (n == 1) return {ByteRead::Kind::Byte, b};
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {ByteRead::Kind::Nothing};
    // A read of 0 bytes lands here as well: that is how a pipe whose writers have all closed
    // reports its end.
    return {ByteRead::Kind::End};
}

}  // namespace

std::string utf8FromCp437(const std::string& text) {
    std::string out;
    for (unsigned char ch : text) appendUtf8(out, ch == 0 ? U' ' : cp437ToUnicode(ch));
    return out;
}

bool redrawsInPlace(int keyboardFd, int outputFd) {
    if (!::isatty(keyboardFd) || !::isatty(outputFd)) return false;
    const char* term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0) return false;
    winsize size{};
    if (::ioctl(outputFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return true;
    // The screen's 25 rows, the last of them the line the cursor waits on.
    return size.ws_row >= TextScreen::kRows && size.ws_col >= TextScreen::kColumns;
}

TerminalFrontend::TerminalFrontend(std::ostream& out, int keyboardFd, bool inPlace)
    : out_(out), keyboardFd_(keyboardFd) {
    if (inPlace) raw_.emplace(keyboardFd);
}

std::vector<std::string> TerminalFrontend::screenLines() const {
    std::vector<std::string> lines;
    if (!text_) return lines;
    // Every row up to the cursor's, and every row that holds text below it.
    int last = text_->usedRows();
    // Searching from the bottom keeps blank rows in between: with usedRows at 3 and text on row 5,
    // last becomes 5 and row 4 goes out empty.
    for (int row = TextScreen::kRows; row > last; --row) {
        if (!text_->lineUtf8(row).empty()) {
            last = row;
            break;
        }
    }
    for (int row = 1; row <= last; ++row) lines.push_back(text_->lineUtf8(row));
    return lines;
}

void TerminalFrontend::drawInPlace() {
    const std::vector<std::string> lines = screenLines();
    if (drawn_ && lines == shown_) return;
    std::string o;
    // With 5 rows shown the cursor waits on the sixth line, so 5 up reaches the first row.
    if (drawn_ && !shown_.empty()) o += cursorUp(shown_.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (drawn_ && i < shown_.size() && lines[i] == shown_[i]) {
            o += '\n';
        } else {
            // The clearing removes the tail of a longer row drawn here before.
            o += '\r' + lines[i] + kClearToLineEnd + '\n';
        }
    }
    if (drawn_ && lines.size() < shown_.size()) o += kClearBelow;
    out_ << o;
    out_.flush();
    shown_ = lines;
    drawn_ = true;
}

InputEvent TerminalFrontend::pollInput(Framebuffer&) {
    if (raw_) drawInPlace();
    // A failed output stream ends the input too. Once closed_ is set the keyboard is not read
    // again, so the close is reported on every later poll.
    if (!closed_ && out_ && keyboardFd_ >= 0) {
        const auto key = keys_.next([this](int timeoutMs) { return readByte(keyboardFd_, timeoutMs); }, kPollWaitMs);
        if (key) return *key;
    }
    closed_ = true;
    return ordinaryKey(kKeyEsc);
}

void TerminalFrontend::presentFrame(Framebuffer&) {
    if (raw_) drawInPlace();
}

double TerminalFrontend::secondsToday() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double sinceEpoch = duration<double>(now.time_since_epoch()).count();
    // tm_sec holds whole seconds, so the fraction comes from the same instant's epoch time:
    // 01:02:03.25 gives 3600 + 120 + 3 + 0.25 = 3723.25.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + (sinceEpoch - std::floor(sinceEpoch));
}

void TerminalFrontend::finish() {
    if (raw_) {
        drawInPlace();
        return;
    }
    for (const std::string& line : screenLines()) out_ << line << '\n';
    out_.flush();
}

void TerminalFrontend::printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) out_ << utf8FromCp437(line) << '\n';
    out_.flush();
}

}  // namespace tessaro
