#include "device/web/web_frontend.h"

#include <emscripten.h>

namespace tessaro {

namespace {

// What the page's script does for the front end. The picture goes as whole
// rows of the canvas's RGBA pixels and the rectangle to copy from them.
// The bodies below are JavaScript, which the formatter would break as C++.
// clang-format off
EM_JS(void, pagePaint, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { Module.page.paint(rgba, width, height, x, y, w, h); });
EM_JS(void, pageSetMode, (int mode, int width, int height), { Module.page.setMode(mode, width, height); });
EM_JS(void, pageShowText, (const char* utf8), { Module.page.showText(UTF8ToString(utf8)); });
EM_JS(void, pageWaiting, (), { Module.page.waiting(); });
// The next keydown or pointer event the page kept for the editor: -1 when
// none waits. A keydown gives 0, its code and key into the buffers and its
// DomKey's shift, ctrl, alt and altGraph into fields[0] to fields[3]; a
// pointer event gives 1, Shift held, the action (0 press, 1 move, 2 release),
// the button (0 left, 1 right), the picture pixel's x and y, Ctrl held and
// Alt held into fields[0] to fields[6].
EM_JS(int, pageNextInput, (char* code, int codeSize, char* key, int keySize, int* fields), {
    const k = Module.page.nextInput();
    if (!k) return -1;
    const at = fields >> 2;
    HEAP32[at] = k.shift ? 1 : 0;
    if (k.pointer) {
        HEAP32[at + 1] = { press: 0, move: 1, release: 2 }[k.action];
        HEAP32[at + 2] = k.button === 'right' ? 1 : 0;
        HEAP32[at + 3] = k.x;
        HEAP32[at + 4] = k.y;
        HEAP32[at + 5] = k.ctrl ? 1 : 0;
        HEAP32[at + 6] = k.alt ? 1 : 0;
        return 1;
    }
    HEAP32[at + 1] = k.ctrl ? 1 : 0;
    HEAP32[at + 2] = k.alt ? 1 : 0;
    HEAP32[at + 3] = k.altGraph ? 1 : 0;
    stringToUTF8(k.code, code, codeSize);
    stringToUTF8(k.key, key, keySize);
    return 0;
});
EM_JS(double, pageSecondsToday, (), { return Module.page.secondsToday(); });
// Resolves at the next display frame, or at once when a key or pointer event
// comes first; with untilKey only when one comes.
EM_ASYNC_JS(void, pageWait, (int untilKey), { await Module.page.wait(untilKey !== 0); });
// clang-format on

// Enough for the title's sparks in one frame, few enough that a scattered
// change is not sent as many small copies.
constexpr std::size_t kMostRegions = 64;
constexpr double kStillClock = 10 * 3600.0;

}  // namespace

void WebFrontend::takePageWork() {
    if (pollHook_) pollHook_();
    // Longer than any key's code or name; a longer one is cut and matches none.
    char code[64];
    char key[64];
    int fields[7];
    for (int kind; (kind = pageNextInput(code, sizeof code, key, sizeof key, fields)) >= 0;) {
        const bool shift = fields[0] != 0;
        if (kind == 1) {
            constexpr PointerAction kActions[] = {PointerAction::Press, PointerAction::Move, PointerAction::Release};
            if (fields[1] < 0 || fields[1] > 2) continue;
            const PointerButton button = fields[2] == 1 ? PointerButton::Right : PointerButton::Left;
            const PointerEvent event{
                kActions[fields[1]], button, fields[3], fields[4], shift, fields[5] != 0, fields[6] != 0};
            input_.push_back({event, shift});
            continue;
        }
        const DomKey event{code, key, shift, fields[1] != 0, fields[2] != 0, fields[3] != 0};
        std::string mapped = keyFromDom(event);
        if (!mapped.empty()) input_.push_back({std::move(mapped), shift});
    }
}

void WebFrontend::queueKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) input_.push_back({key, false});
    if (!keys.empty()) atCommand_ = false;
}

InputEvent WebFrontend::pollInput(Framebuffer& screen) {
    takePageWork();
    present(screen);
    if (input_.empty()) {
        pageWaiting();
        pageWait(still_ ? 1 : 0);
        takePageWork();
        present(screen);
    }
    if (input_.empty()) return {};
    QueuedInput next = std::move(input_.front());
    input_.pop_front();
    shift_ = next.shift;
    atCommand_ = false;
    return std::move(next.event);
}

void WebFrontend::awaitingCommand() {
    if (awaitingHook_) awaitingHook_();
    atCommand_ = true;
}

double WebFrontend::secondsToday() {
    return still_ ? kStillClock : pageSecondsToday();
}

void WebFrontend::modeChanged(int mode, Framebuffer& screen) {
    textAsText_ = mode == 0 && screen.width() == 0;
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
    if (textAsText_) {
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
