#pragma once

#include <string>
#include <string_view>

namespace tessaro {

// 0 for a name the file channel accepts (a base of 1 to 8 letters and digits
// with an optional extension of 1 to 3 letters, "SHIP.BAS"), else the error
// it is refused with: 71 for a drive prefix ("A:SHIP"), 64 for the rest.
int fileNameError(std::string_view name);

// Equal when only the case of ASCII letters differs.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The name with ASCII letters in lower case, the key under which names that
// differ only in case meet.
std::string foldedCase(std::string_view name);

}  // namespace tessaro
