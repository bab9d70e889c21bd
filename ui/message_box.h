#pragma once

#include <string>

#include "device/framebuffer.h"

namespace tessaro {

struct Editor;

enum class MessageForm { Error, Information };

// Shows text in a red (error) or blue (information) box until any key; the
// key is consumed and the screen under the box is put back.
void messageBox(Editor& ed, const std::string& text, MessageForm form);

// Polls until a key arrives and throws it away.
void waitAnyKey(Editor& ed);
// Polls until a key arrives and gives it.
std::string nextKey(Editor& ed);

// The part of the screen a box saves before it draws: the box itself and,
// when its text centred on the screen width at textY overhangs it, the
// overhang too, so that closing the box gives back every pixel it changed.
Rect areaUnderBox(const Editor& ed, const Rect& box, int textY, const std::string& text, int size);

}  // namespace tessaro
