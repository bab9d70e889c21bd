#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "disk/file_system.h"
#include "disk/name_listing.h"

namespace tessaro {

// The listings of the file channel's directory. Each one removes the
// temporary files that no running editor will finish (see temp_names.h);
// while a hold lasts, the first listing stands for every later one, until
// forget() says the layer changed a name there. Holds may nest.
class FolderListing {
public:
    FolderListing(std::filesystem::path directory, FileSystem& fs) : directory_(std::move(directory)), fs_(fs) {}

    // Throws DeviceError for a directory that cannot be listed.
    NameListing list();
    void hold() { ++holds_; }
    void release() {
        if (--holds_ == 0) kept_.reset();
    }
    void forget() { kept_.reset(); }

private:
    std::filesystem::path directory_;
    FileSystem& fs_;
    int holds_ = 0;
    std::optional<NameListing> kept_;
};

}  // namespace tessaro
