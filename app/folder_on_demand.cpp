/*
 * Passes calls to the inner file system first and steps in only when ENOENT comes back for the one
 * folder it serves. Listing then reports an empty folder, while creating makes the folder and
 * tries the inner call once more.
 */
#include "app/folder_on_demand.h"

#include <cerrno>
#include <system_error>

namespace tessaro {

FolderOnDemand::FolderOnDemand(std::filesystem::path folder, FileSystem& inner)
    : folder_(std::move(folder)), inner_(inner) {}

int FolderOnDemand::makeFolder() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (!error) return 0;
    // Callers expect an errno, which only these two categories hold; a number of another category
    // becomes EIO.
    return error.category() == std::generic_category() || error.category() == std::system_category() ? error.value()
                                                                                                     : EIO;
}

int FolderOnDemand::listDirectory(const std::filesystem::path& directory, std::vector<std::string>& names) {
    const int error = inner_.listDirectory(directory, names);
    if (error == ENOENT && isFolder(directory)) {
        names.clear();
        return 0;
    }
    return error;
}

int FolderOnDemand::open(const std::filesystem::path& path, OpenIntent intent, int& fd) {
    int error = inner_.open(path, intent, fd);
    // Other intents keep their ENOENT, so trying to load a missing file makes no folder.
    if (error == ENOENT && intent == OpenIntent::CreateNew && isFolder(path.parent_path())) {
        if (const int made = makeFolder()) return made;
        error = inner_.open(path, intent, fd);
    }
    return error;
}

int FolderOnDemand::probeCreate(const std::filesystem::path& directory) {
    const int error = inner_.probeCreate(directory);
    if (error != ENOENT || !isFolder(directory)) return error;
    if (const int made = makeFolder()) return made;
    return inner_.probeCreate(directory);
}

}  // namespace tessaro
