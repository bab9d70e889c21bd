#pragma once

#include <string_view>

#include "context/draw_target.h"

namespace tessaro {

enum class MessageForm { Error, Information };

// Shows text in a red (error) or blue (information) box until any key; the
// key is consumed and the screen under the box is put back.
void messageBox(const DrawTarget& target, std::string_view text, MessageForm form);

}  // namespace tessaro
