#pragma once

#include <string>
#include <string_view>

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
// The same for the editor's other files (their targets start with
// targetPrefix), whose names the file channel does not take.
bool isStaleTempOf(std::string_view name, std::string_view targetPrefix, FileSystem& fs);

// The writer as other files of its own carry it in their names ("1234-host"):
// its process id and its host, as tempName writes them.
std::string writerTag(const ProcessName& writer);

// Whether the tag names a writer of this host whose process has ended;
// false for a tag of another form or host. The process id alone says so,
// and an id given again to another process keeps an ended writer's files
// for as long as that process runs: harmless for temporary files, which
// only take room, but a file whose content matters needs a lock as well.
bool writerEnded(std::string_view tag, FileSystem& fs);
// Whether the tag is of the form writerTag writes and names this host.
bool writerOnThisHost(std::string_view tag, FileSystem& fs);

}  // namespace tessaro
