#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "disk/file_system.h"
#include "disk/replacing_file.h"

namespace tessaro {

// Finished files not yet published, so that several are published together
// (a save of two files changes both or neither); see FileLayer::commitHeld.
class HeldFiles {
public:
    // file is finished and not yet published. emptyFileBefore: an empty file
    // with these permissions stood at its target, which a commit that fails
    // puts back rather than none.
    void add(ReplacingFile file, bool replacesContent, std::optional<unsigned> emptyFileBefore);
    // Publishes every file and syncs the directory, as FileLayer::commitHeld
    // says; throws DeviceError when a rename fails. No file is held after.
    void commit(FileSystem& fs, const std::filesystem::path& directory);
    // Removes every held file.
    void drop() noexcept { files_.clear(); }

private:
    struct HeldFile {
        ReplacingFile file;
        bool replacesContent = false;
        std::optional<unsigned> emptyFileBefore;
    };
    std::vector<HeldFile> files_;
};

}  // namespace tessaro
