#pragma once

#include <string>
#include <string_view>

#include "model/draw_target.h"

namespace tessaro {

class ScreenDevice;

enum class MessageForm { Error, Information };

// Shows text in a red (error) or blue (information) box until any key; the
// key is consumed and the screen under the box is put back.
void messageBox(const DrawTarget& target, std::string_view text, MessageForm form);

// Polls until a key arrives and throws it away.
void waitAnyKey(ScreenDevice& screen);
// Polls until a key arrives and gives it.
std::string nextKey(ScreenDevice& screen);

}  // namespace tessaro
