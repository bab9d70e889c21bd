#include "disk/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using namespace std::string_literals;
using testing::Listing;
using testing::TempDir;

// A path with a NUL byte in it is refused by every call: the system would
// read it only up to the NUL and act on another file or folder ("ab" for
// ".../ab\0cd/SHIP.BAS"), where a new file is made again and again.
TEST(PosixFileSystem, APathWithANulByteIsRefused) {
    TempDir dir;
    testing::make(dir.path(), {{"ab", "old"}, {"SHIP.BAS", "ship"}});
    const std::filesystem::path cut = dir.path() / "ab\0cd"s;
    PosixFileSystem fs;
    int fd = -1;
    std::vector<std::string> names;
    std::filesystem::path real;
    bool link = false;
    struct Case {
        const char* call;
        std::function<int()> run;
    };
    const std::vector<Case> cases{
        {"list", [&] { return fs.listDirectory(cut, names); }},
        {"create", [&] { return fs.open(cut / "SHIP.BAS", OpenIntent::CreateNew, fd); }},
        {"create in the folder", [&] { return fs.open(dir.path() / "NEW.BAS\0x"s, OpenIntent::CreateNew, fd); }},
        {"read", [&] { return fs.open(cut, OpenIntent::Read, fd); }},
        {"probe", [&] { return fs.open(cut, OpenIntent::ProbeWrite, fd); }},
        {"rename from", [&] { return fs.rename(dir.path() / "SHIP.BAS\0x"s, dir.path() / "NEW.BAS"); }},
        {"rename to", [&] { return fs.rename(dir.path() / "SHIP.BAS", cut); }},
        {"unlink", [&] { return fs.unlink(dir.path() / "SHIP.BAS\0x"s); }},
        {"sync the folder", [&] { return fs.syncDirectory(cut); }},
        {"probe the folder", [&] { return fs.probeCreate(cut); }},
        {"link", [&] { return fs.isSymbolicLink(cut, link); }},
        {"real path", [&] { return fs.realPath(cut, real); }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), EINVAL) << c.call;
    EXPECT_EQ(testing::listing(dir.path()), (Listing{{"ab", "old"}, {"SHIP.BAS", "ship"}}));
}

}  // namespace
}  // namespace tessaro
