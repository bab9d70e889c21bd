#pragma once

#include <string>
#include <string_view>

namespace tessaro {

// The window's title: name, then " — " and the folder the shapes are saved
// in when one is given, the home folder and what lies below it written from
// "~". The folder comes as the system's bytes; in the title, which is UTF-8,
// a byte that is not UTF-8 and a control character each become U+FFFD.
std::string windowTitle(std::string_view name, std::string_view folder, std::string_view home);

}  // namespace tessaro
