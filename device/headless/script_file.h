#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "device/headless/key_script.h"

namespace tessaro {

// The most a key script may hold. Larger input is refused after reading one
// byte past this, so that an endless source such as /dev/zero cannot use up
// the memory.
inline constexpr std::size_t kMaxKeyScriptBytes = std::size_t{64} << 20;

// Reads and parses the key script at path, or standardInput for "-". Throws
// KeyScriptError with the message to print: the script cannot be read, is a
// directory, is larger than kMaxKeyScriptBytes, or is bad (its name, then the
// line, column and fault).
KeyScript loadKeyScript(const std::string& path, std::istream& standardInput);

}  // namespace tessaro
