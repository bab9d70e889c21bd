#pragma once

#include <string>

namespace tessaro {

struct EditorContext;

// The most characters a shape's name has: the base of NAME.BAS and NAME.VGA.
inline constexpr int kShapeNameLength = 8;

// Asks for a shape's name in the prompt panel, as the save and the load do;
// empty when the user gave none. The screen under the panel is put back.
std::string askShapeName(EditorContext& ed);

}  // namespace tessaro
