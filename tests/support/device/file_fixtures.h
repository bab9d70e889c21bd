#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "device/device_error.h"

namespace tessaro::testing {

// What a directory holds: each name with its content ("<dir>" for a folder).
using Listing = std::map<std::string, std::string>;

// A fresh directory of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X's in place, so it needs a string it may change.
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // A destructor must not throw, so a failed removal is ignored. The chmod gives the owner
        // back any rights a test took away, without which the entries could not be removed.
        std::error_code ignored;
        ::chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void put(const std::filesystem::path& dir, const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
}

inline Listing listing(const std::filesystem::path& dir) {
    Listing result;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            result[name] = "<dir>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream content;
            // An empty file sets failbit on content, but str() still gives an empty string.
            content << in.rdbuf();
            result[name] = content.str();
        }
    }
    return result;
}

// The whole content of a file, empty when there is none.
inline std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void make(const std::filesystem::path& dir, const Listing& files) {
    for (const auto& [name, content] : files) {
        if (content == "<dir>") std::filesystem::create_directory(dir / name);
        else put(dir, name, content);
    }
}

using Bytes = std::vector<std::uint8_t>;
inline Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
inline std::string text(const Bytes& record) {
    return std::string(record.begin(), record.end());
}

// The number of the DeviceError the action throws, 0 when it throws none.
inline int errorOf(const std::function<void()>& action) {
    // Exceptions of other types pass through to the test.
    try {
        action();
    } catch (const DeviceError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace tessaro::testing
