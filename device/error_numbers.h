#pragma once

#include "device/device_error.h"

namespace tessaro {

// The error numbers of the file channel, beside kIllegalFunctionCall (5) and
// kOutOfMemory (7).
inline constexpr int kBadFileNumber = 52;    // no channel is open
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;      // e.g. a text line on a random channel
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;
inline constexpr int kWriteProtected = 70;   // "Disk is write protect"
inline constexpr int kDiskNotReady = 71;

}  // namespace tessaro
