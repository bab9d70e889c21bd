/*
 * Indexes accepted names twice, by exact spelling and by folded case, so that a lookup can prefer
 * the exact one.
 */
#include "disk/name_listing.h"

#include "disk/file_names.h"

namespace tessaro {

NameListing::NameListing(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (fileNameError(name) != 0) continue;
        exact_.insert(name);
        auto [it, added] = firstByFolded_.try_emplace(foldedCase(name), name);
        // Capitals sort first, so "SHIP.BAS" replaces "ship.bas" whatever the listing order.
        if (!added && name < it->second) it->second = name;
    }
}

std::optional<std::string> NameListing::spellingOf(const std::string& name) const {
    if (exact_.count(name) != 0) return name;
    const auto it = firstByFolded_.find(foldedCase(name));
    if (it == firstByFolded_.end()) return std::nullopt;
    return it->second;
}

}  // namespace tessaro
