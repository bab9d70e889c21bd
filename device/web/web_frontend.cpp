#include "device/web/web_frontend.h"

#include <emscripten.h>

namespace tessaro {

namespace {

// What the page's script does for the front end. The picture goes as whole
// rows of the canvas's RGBA pixels and the rectangle to copy from them.
EM_JS(void, pagePaint, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { Module.page.paint(rgba, width, height, x, y, w, h); });
EM_JS(void, pageSetMode, (int mode, int width, int height), { Module.page.setMode(mode, width, height); });
EM_JS(void, pageShowText, (const char* utf8), { Module.page.showText(UTF8ToString(utf8)); });
EM_JS(void, pageWaiting, (), { Module.page.waiting(); });
EM_JS(double, pageSecondsToday, (), { return Module.page.secondsToday(); });
// Resolves at the next display frame, or at once when a key comes first; with
// untilKey only when a key comes.
EM_ASYNC_JS(void, pageWait, (int untilKey), { await Module.page.wait(untilKey !== 0); });

// Enough for the title's sparks in one frame, few enough that a scattered
// change is not sent as many small copies.
constexpr std::size_t kMostRegions = 64;
constexpr double kStillClock = 10 * 3600.0;

}  // namespace

bool WebFrontend::keyDown(const DomKey& event) {
    std::string key = keyFromDom(event);
    if (key.empty()) return false;
    keys_.push_back({std::move(key), event.shift});
    atCommand_ = false;
    return true;
}

void WebFrontend::queueKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) keys_.push_back({key, false});
    if (!keys.empty()) atCommand_ = false;
}

std::string WebFrontend::pollKey(Framebuffer& screen) {
    present(screen);
    if (keys_.empty()) {
        pageWaiting();
        pageWait(still_ ? 1 : 0);
    }
    if (keys_.empty()) return {};
    QueuedKey next = std::move(keys_.front());
    keys_.pop_front();
    shift_ = next.shift;
    atCommand_ = false;
    return std::move(next.key);
}

void WebFrontend::awaitingCommand() {
    if (awaitingHook_) awaitingHook_();
    atCommand_ = true;
}

double WebFrontend::secondsToday() {
    return still_ ? kStillClock : pageSecondsToday();
}

void WebFrontend::modeChanged(int mode, Framebuffer& screen) {
    mode_ = mode;
    palette_ = &modePalette(mode);
    rgba_.assign(static_cast<std::size_t>(screen.width()) * screen.height() * 4, 255);
    shownText_.clear();
    pageSetMode(mode, screen.width(), screen.height());
    screen.markAllDirty();
}

void WebFrontend::presentFrame(Framebuffer& screen) {
    present(screen);
    pageWait(0);
}

void WebFrontend::present(Framebuffer& screen) {
    if (mode_ == 0) {
        presentText();
        return;
    }
    screen.takeDirtyRegions(regions_, kMostRegions);
    const int width = screen.width();
    for (const Rect& r : regions_) {
        for (int y = r.y0; y <= r.y1; ++y) {
            const uint8_t* from = screen.row(y) + r.x0;
            uint8_t* to = rgba_.data() + (static_cast<std::size_t>(y) * width + r.x0) * 4;
            for (int x = r.x0; x <= r.x1; ++x, to += 4) {
                const Rgb& c = (*palette_)[*from++];
                to[0] = c.r;
                to[1] = c.g;
                to[2] = c.b;
            }
        }
        pagePaint(rgba_.data(), width, screen.height(), r.x0, r.y0, r.width(), r.height());
    }
}

void WebFrontend::presentText() {
    if (!text_) return;
    std::string lines;
    for (int row = 1; row <= text_->usedRows(); ++row) {
        lines += text_->lineUtf8(row);
        lines += '\n';
    }
    if (lines == shownText_) return;
    shownText_ = std::move(lines);
    pageShowText(shownText_.c_str());
}

}  // namespace tessaro
