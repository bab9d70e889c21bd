#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "device/frontend.h"
#include "device/palette.h"
#include "device/text_screen.h"
#include "device/web/dom_keys.h"

namespace tessaro {

// The front end of the browser page: keys from the page's keydown events and
// the pointer from its pointer events, in one queue in the order they came, the
// picture into its canvas by the changed regions, the text screen into its
// text area, the clock from the browser, and time passing by the display's
// frames. The page's script (page.js) is the other half: every call that
// leaves C++ goes to its `Module.page` object.
//
// A still page behaves as the headless editor does for pictures: the clock
// stands at 10:00:00 and a poll that finds no key waits for one instead of
// blinking the cursor, so the canvas shows what a headless run's screenshot
// shows after the same keys.
class WebFrontend : public Frontend {
public:
    explicit WebFrontend(bool still) : still_(still) {}

    void attach(const TextScreen& text) { text_ = &text; }
    // Runs whenever the editor waits for its next command with nothing under
    // way: the page keeps what was saved then.
    void onAwaitingCommand(std::function<void()> hook) { awaitingHook_ = std::move(hook); }
    // Runs at every poll, before the keys are looked at: the page's other
    // requests (files chosen, pictures asked for) are served there.
    //
    // Everything the page asks of the editor waits in the page until a poll
    // takes it: the editor is never called into while it waits inside a poll,
    // which would overwrite the stack that the wait keeps.
    void onPoll(std::function<void()> hook) { pollHook_ = std::move(hook); }

    // Keys typed on the user's behalf (a chosen file loaded as L would load
    // it), queued after those waiting.
    void queueKeys(const std::vector<std::string>& keys);
    // The editor waits for a command and no key is queued.
    bool atCommand() const { return atCommand_ && input_.empty(); }
    // The program has ended: the text screen it ended on (the exit screen)
    // is shown.
    void finish() { presentText(); }

    InputEvent pollInput(Framebuffer& screen) override;
    void awaitingCommand() override;
    bool shiftHeld() override { return shift_; }
    double secondsToday() override;
    void modeChanged(int mode, Framebuffer& screen) override;
    void presentFrame(Framebuffer& screen) override;

private:
    struct QueuedInput {
        InputEvent event;
        bool shift;
    };
    void present(Framebuffer& screen);
    void presentText();
    void takePageWork();

    bool still_;
    const TextScreen* text_ = nullptr;
    std::function<void()> awaitingHook_;
    std::function<void()> pollHook_;
    std::deque<QueuedInput> input_;
    bool shift_ = false;
    bool atCommand_ = false;
    // The text screen goes to the page's text area; a shown one (a program's)
    // comes as a picture for the canvas.
    bool textAsText_ = true;
    std::string shownText_;
    std::vector<uint8_t> rgba_;  // the canvas's pixels, kept between frames
    std::vector<Rect> regions_;
    const Palette* palette_ = nullptr;
};

}  // namespace tessaro
