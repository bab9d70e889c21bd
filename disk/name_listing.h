#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessaro {

// The names of one listing of a folder, for lookups that ignore case. Only
// names the file channel accepts are kept: no other can be asked for.
class NameListing {
public:
    NameListing() = default;
    explicit NameListing(const std::vector<std::string>& names);

    // The spelling on the disk of the file asked for: the exact one when
    // present, else the first in byte order among those that differ only in
    // case; nothing when no such file was listed.
    std::optional<std::string> spellingOf(const std::string& name) const;

private:
    std::unordered_set<std::string> exact_;
    std::unordered_map<std::string, std::string> firstByFolded_;
};

}  // namespace tessaro
