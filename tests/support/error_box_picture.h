#pragma once

#include <string>

#include "tests/support/scripted_editor.h"
#include "ui/message_box.h"

namespace tessaro::testing {

// Where the message box stands on the screen of mode 12.
inline constexpr Rect kModeTwelveMessageBox{110, 216, 530, 264};

// The screen of mode 12 with the error box of the message open.
inline Picture errorBox(const std::string& message) {
    ScriptedEditor reference("Space");
    reference.open(12);
    Picture shown;
    reference.frontend.onPoll = [&](const Framebuffer&) { shown = reference.picture(); };
    messageBox(reference.ed.target(), message, MessageForm::Error);
    return shown;
}

}  // namespace tessaro::testing
