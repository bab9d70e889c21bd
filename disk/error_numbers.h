#pragma once

#include "device/device_error.h"

namespace tessaro {

// The error numbers of the file channel, beside kIllegalFunctionCall (5) and
// kOutOfMemory (7). The editor's message table names 53, 61, 64, 70 and 71;
// the others are the old BASIC's own numbers for what happened, and the
// editor shows them in its "Unhandleable error" form.
inline constexpr int kBadFileNumber = 52;  // no channel is open
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;  // e.g. a text line on a random channel
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;     // a name the rules or the system refuse
inline constexpr int kTooManyFiles = 67;    // the system has no descriptor left
inline constexpr int kWriteProtected = 70;  // "Disk is write protect": a write refused
inline constexpr int kDiskNotReady = 71;    // a drive prefix, or a disk that does not answer
inline constexpr int kPathFileAccess = 75;  // a read refused, or the name taken by a folder,
                                            // pipe or device
inline constexpr int kPathNotFound = 76;    // the folder is missing

}  // namespace tessaro
