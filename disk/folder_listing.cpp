#include "disk/folder_listing.h"

#include <string>
#include <vector>

#include "device/device_error.h"
#include "disk/file_errors.h"
#include "disk/temp_names.h"

namespace tessaro {

// A failing removal leaves the stale file for the next listing.
NameListing FolderListing::list() {
    if (kept_) return *kept_;
    std::vector<std::string> names;
    if (const int error = fs_.listDirectory(directory_, names))
        throw DeviceError(deviceErrorFor(error, FileStep::Listing));
    for (const std::string& name : names) {
        if (isStaleTemp(name, fs_)) fs_.unlink(directory_ / name);
    }
    NameListing listing(names);
    if (holds_ > 0) kept_ = listing;
    return listing;
}

}  // namespace tessaro
