/*
 * Answers what the directory holds under a name before any content is read or saved. Both checks
 * refuse a bad name first, then take its spelling from a listing and open that spelling, not the
 * caller's. Errno values pass through deviceErrorFor and leave as DeviceError, while a name that
 * is absent is an ordinary answer.
 */
#include <cerrno>

#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "disk/file_names.h"
#include "disk/temp_names.h"

namespace tessaro {

// A failing removal leaves the stale file for the next listing.
NameListing FileLayer::listNames() {
    if (heldListing_) return *heldListing_;
    std::vector<std::string> names;
    if (const int error = fs_.listDirectory(directory_, names))
        throw DeviceError(deviceErrorFor(error, FileStep::Listing));
    for (const std::string& name : names) {
        if (isStaleTemp(name, fs_)) fs_.unlink(directory_ / name);
    }
    NameListing listing(names);
    // Without a hold nothing is kept, so the next call reads the directory afresh.
    if (listingHolds_ > 0) heldListing_ = listing;
    return listing;
}

bool FileLayer::holdsSomething(const NameListing& listing, const std::string& name) {
    if (channel_) throw DeviceError(kFileAlreadyOpen);
    if (const int error = fileNameError(name)) throw DeviceError(error);
    const std::optional<std::string> spelling = listing.spellingOf(name);
    if (!spelling) return false;
    int fd = -1;
    FileFacts facts;
    const int error = openExisting(directory_ / *spelling, OpenIntent::Read, fd, facts);
    if (error == ENOENT) return false;  // gone since the listing
    if (error != 0) throw DeviceError(deviceErrorFor(error, FileStep::Reading));
    // Closed before the facts are judged, so the throw for a non-regular file leaks no descriptor.
    fs_.close(fd);  // only read
    if (!facts.regular) throw DeviceError(kPathFileAccess);
    // An empty file answers false, just as a missing one does.
    return facts.size > 0;
}

void FileLayer::checkWritable(const std::string& name) {
    if (const int error = fileNameError(name)) throw DeviceError(error);
    if (const std::optional<std::string> spelling = listNames().spellingOf(name)) {
        int fd = -1;
        FileFacts facts;
        const int error = openExisting(directory_ / *spelling, OpenIntent::ProbeWrite, fd, facts);
        // ENOENT is let through: a file that vanished since the listing does not forbid writing
        // its name.
        if (error != 0 && error != ENOENT) throw DeviceError(deviceErrorFor(error, FileStep::Writing));
        if (error == 0) {
            fs_.close(fd);  // nothing was written through it
            if (!facts.regular) throw DeviceError(kPathFileAccess);
        }
        std::filesystem::path written;
        // The result is already a device error, so it is thrown unmapped.
        if (const int refused = fileWrittenFor(directory_ / *spelling, written)) throw DeviceError(refused);
    }
    // The new content goes to a file of its own in the directory.
    if (const int error = fs_.probeCreate(directory_)) throw DeviceError(deviceErrorFor(error, FileStep::Writing));
}

}  // namespace tessaro
