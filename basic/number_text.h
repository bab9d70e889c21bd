#pragma once

#include <string>

#include "basic/basic_value.h"

namespace tessaro {

// A number as PRINT and STR$ write it: a leading space or minus sign, then
// the shortest digits of its type's precision (7 for single, 16 for double),
// in E or D notation past them, as GW-BASIC's decimal conversion rounds them.
std::string numberText(const Value& v);

}  // namespace tessaro
