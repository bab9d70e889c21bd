#pragma once

#include <string>

#include "disk/file_system.h"

namespace tessaro {

// The hidden name under which the file target is written before it is
// renamed over target: ".SHIP.BAS.1234-7-host.tmp", with the writer's
// process id, a count of its own and its host. No name the file channel
// accepts can match it, and no two writers can make the same one.
std::string tempName(const std::string& target, const ProcessName& writer, unsigned long count);

// Whether the name is a temporary file that no running editor will finish:
// one of the old form ".SHIP.BAS.7.tmp", which carries no writer, or one of
// this host whose process has ended. Another host's are never stale, as
// nothing here can tell whether their writer still runs.
bool isStaleTemp(const std::string& name, FileSystem& fs);

}  // namespace tessaro
