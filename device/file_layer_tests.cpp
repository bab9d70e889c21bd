/*
 * Exercises FileLayer on real files in temporary directories and compares what a directory holds
 * before and after with expected listings. The helpers turn a directory into a map of names to
 * contents, so one comparison checks the contents and also shows stray or missing files. Errors
 * come back as the number carried by a DeviceError, with 0 for none. A file system that counts its
 * calls and can fail a chosen one sits between FileLayer and the system, so a save can be broken
 * at a known step. The later tests bring in real refusals through permissions and process limits,
 * which they must undo before they check results.
 */
#include "device/file_layer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "device/error_numbers.h"

namespace tessaro {
namespace {

namespace stdfs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
// What a directory holds: each name with its content ("<dir>" for a folder).
using Listing = std::map<std::string, std::string>;

// Owns a fresh directory for the lifetime of the object and removes it with its content at the
// end. Anything that works inside the directory should be declared after it, so that it is
// destroyed first.
class TempDir {
public:
    TempDir() {
        std::string pattern = (stdfs::temp_directory_path() / "tessaro-files-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so it needs the writable buffer, and
        // path_ can be set only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // Passing an error code keeps remove_all from throwing out of the destructor. The mode is
        // put back to 0700 first because a test may have left the directory at 0555, where an
        // ordinary user can't delete its entries.
        std::error_code ignored;
        ::chmod(path_.c_str(), 0700);
        stdfs::remove_all(path_, ignored);
    }
    const stdfs::path& path() const { return path_; }

private:
    stdfs::path path_;
};

// The stream is a temporary, so it is flushed and closed by the end of the statement and the
// content is on disk when put returns. Binary mode keeps bytes such as \r\n and zeros as given.
void put(const stdfs::path& dir, const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
}

// Reads one level only and does not look inside folders. The result is a sorted map, so the order
// in which the system returns the entries does not matter to a comparison.
Listing listing(const stdfs::path& dir) {
    Listing result;
    for (const auto& entry : stdfs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            result[name] = "<dir>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream content;
            // For an empty file this inserts nothing and sets the fail bit on content, but str()
            // still gives the empty string that is wanted.
            content << in.rdbuf();
            result[name] = content.str();
        }
    }
    return result;
}

// Counts names without opening them, which suits the shared parent directory, where entries may
// belong to other programs and be unreadable.
std::size_t entriesIn(const stdfs::path& dir) {
    return static_cast<std::size_t>(std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator()));
}

// The inverse of listing: the same map that describes an expected result can create the starting
// state, with "<dir>" making a folder. The names must not exist yet as folders, and dir must
// exist.
void make(const stdfs::path& dir, const Listing& files) {
    for (const auto& [name, content] : files) {
        if (content == "<dir>") stdfs::create_directory(dir / name);
        else put(dir, name, content);
    }
}

// Copies by iterator and not as a C string, so zero bytes inside a record survive in both
// directions.
Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string text(const Bytes& record) { return std::string(record.begin(), record.end()); }

// Turns a DeviceError into its number so that it can be compared, with 0 meaning that action
// finished. Exceptions of other types pass through and fail the test.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DeviceError& e) {
        return e.number();
    }
    return 0;
}

// The order is shared with the table in callName, which uses the value as an index, so a new kind
// must go to the same place in both.
enum class Call { List, Open, Stat, Read, Write, SetPermissions, Sync, Close, Rename, Unlink };
// The failure test loops over this array, so a kind left out here would have no failures tried on
// it.
const Call kAllCalls[] = {Call::List,  Call::Open,           Call::Stat, Call::Read,
                          Call::Write, Call::SetPermissions, Call::Sync, Call::Close,
                          Call::Rename, Call::Unlink};
// Uses the enumerator's value as the index: Call::Stat is 2 and gives "stat".
const char* callName(Call c) {
    static const char* names[] = {"list", "open", "stat", "read", "write", "chmod", "fsync", "close", "rename", "unlink"};
    return names[static_cast<int>(c)];
}

// The real file system, counting its calls, failing the k-th call of one kind
// with a chosen errno the way the system would: a failing write writes half
// its bytes first, a failing close still releases the descriptor.
class FaultyFileSystem : public PosixFileSystem {
public:
    // Arms a single fault, replacing an earlier one. k starts at 1 and counts the calls of that
    // kind since the object was built, not since failAt. The error must not be 0, because hit uses
    // 0 for a call that should go through.
    void failAt(Call call, int k, int error) {
        faultCall_ = call;
        faultK_ = k;
        faultErrno_ = error;
    }
    // Failed calls are included, since hit counts before it decides. A kind that was not called
    // has no entry and gives 0.
    int count(Call call) const {
        auto it = counts_.find(call);
        return it == counts_.end() ? 0 : it->second;
    }
    int total() const {
        int sum = 0;
        for (const auto& [call, n] : counts_) sum += n;
        return sum;
    }

    // As in most of the overrides, the call is counted first and then either fails without
    // touching the disk or goes to the real system.
    int listDirectory(const stdfs::path& d, std::vector<std::string>& names) override {
        if (const int e = hit(Call::List)) return e;
        return PosixFileSystem::listDirectory(d, names);
    }
    int open(const stdfs::path& p, OpenIntent intent, int& fd) override {
        if (const int e = hit(Call::Open)) return e;
        return PosixFileSystem::open(p, intent, fd);
    }
    int stat(int fd, FileFacts& facts) override {
        if (const int e = hit(Call::Stat)) return e;
        return PosixFileSystem::stat(fd, facts);
    }
    int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override {
        if (const int e = hit(Call::Read)) return e;
        return PosixFileSystem::read(fd, offset, into, got);
    }
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (const int e = hit(Call::Write)) {
            // Of 4 bytes, 2 reach the file before the error is returned, so the caller has to
            // clean up after a partly written file. The result of this write is ignored because
            // the injected error is the one to report.
            PosixFileSystem::write(fd, offset, data.first(data.size() / 2));
            return e;
        }
        return PosixFileSystem::write(fd, offset, data);
    }
    int setPermissions(int fd, unsigned permissions) override {
        if (const int e = hit(Call::SetPermissions)) return e;
        return PosixFileSystem::setPermissions(fd, permissions);
    }
    int sync(int fd) override {
        if (const int e = hit(Call::Sync)) return e;
        return PosixFileSystem::sync(fd);
    }
    int close(int fd) override {
        // The real close runs even when the fault fires, so thousands of injected failures don't
        // use up the descriptors. The injected error takes precedence over the real result.
        const int e = hit(Call::Close);
        const int real = PosixFileSystem::close(fd);
        return e != 0 ? e : real;
    }
    int rename(const stdfs::path& from, const stdfs::path& to) override {
        if (const int e = hit(Call::Rename)) return e;
        return PosixFileSystem::rename(from, to);
    }
    int unlink(const stdfs::path& p) override {
        if (const int e = hit(Call::Unlink)) return e;
        return PosixFileSystem::unlink(p);
    }

private:
    int hit(Call call) {
        // A new map entry starts at 0, so the first call of a kind gets number 1. The count passes
        // k only once, so the fault fires a single time and later calls work again.
        const int n = ++counts_[call];
        return call == faultCall_ && n == faultK_ ? faultErrno_ : 0;
    }
    std::map<Call, int> counts_;
    Call faultCall_ = Call::List;
    // Call numbers start at 1, so 0 matches none of them and an object on which failAt was not
    // called behaves like the real file system.
    int faultK_ = 0;
    int faultErrno_ = 0;
};

// The order of the members matters: layer is built from dir and posix, so it comes last. It is
// then destroyed first, while the directory still exists.
class FileLayerTest : public ::testing::Test {
protected:
    TempDir dir;
    PosixFileSystem posix;
    FileLayer layer{dir.path(), posix};
};

TEST_F(FileLayerTest, OutputWritesLinesWithCrLfAndReplacesTheFileOnlyWhenClosed) {
    make(dir.path(), {{"SHIP.BAS", "old content"}});
    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.printLine("Rem The Tessaro Version 2.0");
    layer.printLine("");
    // 27 characters and CR LF make 29, and the empty line adds 2 more. The length covers what has
    // been printed, although the next check still finds the old content under the name.
    EXPECT_EQ(layer.fileLength(), 31u);
    EXPECT_EQ(listing(dir.path()).at("SHIP.BAS"), "old content");
    layer.closeFile();
    // Compares the whole directory, so a helper file left beside SHIP.BAS would fail the test as
    // well.
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "Rem The Tessaro Version 2.0\r\n\r\n"}}));

    // Opening and closing without printing is still a completed write, so the file ends up empty
    // and not unchanged.
    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", ""}}));
}

TEST_F(FileLayerTest, AppendAddsAtTheEndAndCreatesAMissingFile) {
    make(dir.path(), {{"SHIP.BAS", "head\r\n"}});
    layer.openFile("SHIP.BAS", FileMode::Append);
    EXPECT_EQ(layer.fileLength(), 6u);
    layer.printLine("block");
    // 6 bytes were there, and "block" with its CR LF adds 7.
    EXPECT_EQ(layer.fileLength(), 13u);
    layer.closeFile();
    layer.openFile("NEW.BAS", FileMode::Append);
    layer.printLine("first");
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "head\r\nblock\r\n"}, {"NEW.BAS", "first\r\n"}}));
}

TEST_F(FileLayerTest, RandomReadsRecordsInOrderWithZerosPastTheEnd) {
    make(dir.path(), {{"SHIP.VGA", "abcde"}});
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    EXPECT_EQ(layer.fileLength(), 5u);
    EXPECT_EQ(text(layer.readRecord()), "ab");
    EXPECT_EQ(text(layer.readRecord()), "cd");
    // Five bytes in records of 2 give "ab", "cd" and then the lone "e" filled up with a zero.
    // Reads beyond that give zeros and no error.
    EXPECT_EQ(layer.readRecord(), (Bytes{'e', 0}));
    EXPECT_EQ(layer.readRecord(), (Bytes{0, 0}));
    layer.closeFile();
    // The zeros exist only in the records returned: reading past the end must not lengthen the
    // file.
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.VGA", "abcde"}}));
}

TEST_F(FileLayerTest, RandomWritesReplaceRecordsInPlaceAndPadAfterTheEnd) {
    make(dir.path(), {{"SHIP.VGA", "aabbcc"}});
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    // Reads and writes share one position, so this read moves past record one and the write lands
    // on bytes 2 and 3.
    layer.readRecord();
    layer.writeRecord(bytes("XX"));
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()).at("SHIP.VGA"), "aaXXcc");

    layer.openFile("SHIP.VGA", FileMode::Random, 3);
    // Three reads of 3 bytes move the position to 9, past the 6 bytes of the file. The write then
    // has to fill bytes 6 to 8 with zeros and pad "Z" to three bytes, which gives 12.
    for (int i = 0; i < 3; ++i) layer.readRecord();
    layer.writeRecord(bytes("Z"));  // a short record is padded with zeros
    EXPECT_EQ(layer.fileLength(), 12u);
    layer.closeFile();
    // The explicit length is needed because the literal contains zeros, at which a plain C string
    // would end.
    EXPECT_EQ(listing(dir.path()).at("SHIP.VGA"), std::string("aaXXcc\0\0\0Z\0\0", 12));
}

TEST_F(FileLayerTest, LookingForAMissingFileInRandomModeNeverCreatesIt) {
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    EXPECT_EQ(layer.fileLength(), 0u);
    EXPECT_EQ(layer.readRecord(), (Bytes{0, 0}));
    layer.closeFile();
    EXPECT_TRUE(listing(dir.path()).empty());

    // The same write ends differently depending on how the channel is closed: closeAllFiles
    // discards it and no file appears, while closeFile below keeps it.
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    layer.writeRecord(bytes("43"));
    layer.closeAllFiles();
    EXPECT_TRUE(listing(dir.path()).empty());

    // With no existing file to match, the new one takes the spelling it was opened with.
    layer.openFile("Ship.vga", FileMode::Random, 2);
    layer.writeRecord(bytes("43"));
    EXPECT_EQ(layer.fileLength(), 2u);
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"Ship.vga", "43"}}));
}

// Mixed reads and writes through buffers of every size against a plain
// vector that holds what the file should.
TEST(FileLayerBuffers, RandomRecordsAgreeWithASimpleModel) {
    // The sizes include a buffer smaller than some records (1 against 2 and 7) and one that
    // records of 2 straddle (5), so records cross buffer edges in different ways.
    for (std::size_t buffer : {std::size_t{1}, std::size_t{5}, std::size_t{64}, FileLayer::kDefaultBufferBytes}) {
        for (int length : {1, 2, 7}) {
            TempDir dir;
            std::string model;
            // The seed comes from the two sizes, for example 5 * 31 + 7 = 162, so a failing
            // combination repeats exactly on the next run.
            std::mt19937 random(static_cast<unsigned>(buffer * 31 + static_cast<std::size_t>(length)));
            for (int i = 0; i < 300; ++i) model += static_cast<char>(random() % 256);
            put(dir.path(), "DATA.VGA", model);
            PosixFileSystem posix;
            FileLayer layer(dir.path(), posix, buffer);
            layer.openFile("DATA.VGA", FileMode::Random, length);
            std::size_t position = 0;
            const std::size_t len = static_cast<std::size_t>(length);
            // With records of 7, 200 steps go to byte 1400, far beyond the 300 at the start, so
            // the later steps read and write past the end. Records of 1 stay inside the file.
            for (int op = 0; op < 200; ++op) {
                if (random() % 3 == 0) {
                    std::string record(len, '\0');
                    for (char& c : record) c = static_cast<char>(random() % 256);
                    layer.writeRecord(bytes(record));
                    // A write past the end fills the gap with zeros before the record is put in.
                    // With records of 7, the one at 294 ends at 301, so writing it lengthens a
                    // model of 300 bytes by one.
                    if (model.size() < position + len) model.resize(position + len, '\0');
                    model.replace(position, len, record);
                } else {
                    std::string expected(len, '\0');
                    // Bytes past the end of the model stay zero in expected, and a read leaves the
                    // model's size alone.
                    for (std::size_t i = 0; i < len && position + i < model.size(); ++i)
                        expected[i] = model[position + i];
                    ASSERT_EQ(text(layer.readRecord()), expected) << buffer << " " << length << " " << op;
                }
                position += len;
                ASSERT_EQ(layer.fileLength(), model.size()) << buffer << " " << length << " " << op;
            }
            layer.closeFile();
            EXPECT_EQ(listing(dir.path()), (Listing{{"DATA.VGA", model}})) << buffer << " " << length;
        }
    }
}

TEST_F(FileLayerTest, ExistingFilesAreFoundWhateverTheCaseAndKeepTheirSpelling) {
    struct Case {
        Listing before;
        std::string name;
        FileMode mode;
        Listing after;
    };
    // The cases with both "SHIP.BAS" and "ship.bas" need a file system that tells case apart, or
    // make would create a single file. In the last one "Ship.bas" matches neither exactly, and
    // "SHIP.BAS" sorts first because capitals come before small letters in ASCII.
    const Case cases[] = {
        {{{"ship0.VGA", "x"}}, "SHIP0.VGA", FileMode::Output, {{"ship0.VGA", "new\r\n"}}},
        {{{"Ship.Bas", "x\r\n"}}, "SHIP.BAS", FileMode::Append, {{"Ship.Bas", "x\r\nnew\r\n"}}},
        {{}, "Ship.Bas", FileMode::Output, {{"Ship.Bas", "new\r\n"}}},
        // The exact spelling wins; otherwise the first of the spellings in byte order.
        {{{"SHIP.BAS", "A"}, {"ship.bas", "B"}}, "ship.bas", FileMode::Output,
         {{"SHIP.BAS", "A"}, {"ship.bas", "new\r\n"}}},
        {{{"SHIP.BAS", "A"}, {"ship.bas", "B"}}, "Ship.bas", FileMode::Append,
         {{"SHIP.BAS", "Anew\r\n"}, {"ship.bas", "B"}}},
    };
    for (const Case& c : cases) {
        TempDir d;
        make(d.path(), c.before);
        FileLayer l(d.path(), posix);
        l.openFile(c.name, c.mode);
        l.printLine("new");
        l.closeFile();
        EXPECT_EQ(listing(d.path()), c.after) << c.name;
    }

    // Random mode goes through the same matching: one record of one byte is read and the next
    // replaced, so "abc" becomes "aBc" under its old spelling.
    make(dir.path(), {{"ship0.VGA", "abc"}});
    layer.openFile("SHIP0.VGA", FileMode::Random, 1);
    EXPECT_EQ(layer.fileLength(), 3u);
    EXPECT_EQ(text(layer.readRecord()), "a");
    layer.writeRecord(bytes("B"));
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"ship0.VGA", "aBc"}}));
}

TEST_F(FileLayerTest, ReplacedFilesKeepTheirPermissions) {
    make(dir.path(), {{"SHIP.BAS", "old"}});
    ::chmod((dir.path() / "SHIP.BAS").c_str(), 0600);
    // The mode 0600 is set beforehand because it differs from what a new file usually gets, so a
    // replacement that did not copy the permissions would show.
    layer.openFile("ship.bas", FileMode::Append);
    layer.printLine("more");
    layer.closeFile();
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "SHIP.BAS").c_str(), &st), 0);
    // st_mode also holds the file type, so only the nine rwx bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileLayerTest, NamesOutsideTheRulesNeverReachTheDisk) {
    struct Case {
        std::string name;
        int number;
    };
    // A letter and a colon in front decide the result before the rest of the name is judged:
    // "A:.BAS" is a disk that is not ready, though ".BAS" alone is a bad name. "1:SHIP.BAS" has no
    // letter there and counts as a bad name. The name with a zero byte needs its explicit length,
    // or it would end after "SH".
    const Case cases[] = {
        {"", kBadFileName},           {".BAS", kBadFileName},        {"SHIP.", kBadFileName},
        {"..", kBadFileName},         {"../SHIP.BAS", kBadFileName}, {"a/b.BAS", kBadFileName},
        {"/tmp/x", kBadFileName},     {"a\\b.BAS", kBadFileName},    {"SH IP.BAS", kBadFileName},
        {"SHIP.BAS ", kBadFileName},  {"SH\tIP", kBadFileName},      {std::string("SH\0P", 4), kBadFileName},
        {"SH\x01P", kBadFileName},    {"SHIP.B1", kBadFileName},     {"SHIP.BASX", kBadFileName},
        {"SHIP.BAS.VGA", kBadFileName}, {"ABCDEFGHI.BAS", kBadFileName}, {"SH:IP.BAS", kBadFileName},
        {":SHIP.BAS", kBadFileName},  {"SHIP\xC3\xA9.BAS", kBadFileName}, {"1:SHIP.BAS", kBadFileName},
        {"A:", kDiskNotReady},        {"a:ship.BAS", kDiskNotReady}, {"A:.BAS", kDiskNotReady},
        {"C:..\\x", kDiskNotReady},
    };
    make(dir.path(), {{"SHIP.BAS", "keep"}});
    const Listing before = listing(dir.path());
    // A name such as "../SHIP.BAS" would write into the parent directory, which the listing of dir
    // can't show, so its entries are counted as well.
    const std::size_t parentBefore = entriesIn(dir.path().parent_path());
    for (const Case& c : cases) {
        for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random}) {
            // A new counter for each attempt makes a total of 0 mean that the name was refused
            // before even the directory was listed.
            FaultyFileSystem counting;
            FileLayer l(dir.path(), counting);
            EXPECT_EQ(errorOf([&] { l.openFile(c.name, mode, 2); }), c.number) << c.name;
            EXPECT_EQ(counting.total(), 0) << c.name;
            EXPECT_FALSE(l.isOpen());
        }
    }
    EXPECT_EQ(listing(dir.path()), before);
    EXPECT_EQ(entriesIn(dir.path().parent_path()), parentBefore);

    // These lie just inside the limits: no extension, eight characters before the dot, where nine
    // were refused above, an extension of one or three letters, and a digit at the start.
    for (const std::string name : {"A", "12345678", "ABCDEFGH.VGA", "x1.b", "A1.BAS"}) {
        layer.openFile(name, FileMode::Output);
        layer.closeFile();
        EXPECT_EQ(listing(dir.path()).count(name), 1u) << name;
    }
}

TEST_F(FileLayerTest, OneChannelAtATime) {
    make(dir.path(), {{"SHIP.BAS", "old"}});
    layer.closeFile();  // nothing open: no error
    layer.closeAllFiles();
    // With no channel open, the calls that need one report the same number, while the two ways of
    // closing above do nothing.
    EXPECT_EQ(errorOf([&] { layer.fileLength(); }), kBadFileNumber);
    EXPECT_EQ(errorOf([&] { layer.readRecord(); }), kBadFileNumber);
    EXPECT_EQ(errorOf([&] { layer.writeRecord(bytes("x")); }), kBadFileNumber);
    EXPECT_EQ(errorOf([&] { layer.printLine("x"); }), kBadFileNumber);

    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.printLine("one");
    // The refused open must not disturb the open channel: both lines have to be in the file at the
    // end.
    EXPECT_EQ(errorOf([&] { layer.openFile("OTHER.BAS", FileMode::Output); }), kFileAlreadyOpen);
    layer.printLine("two");  // the first channel goes on as before
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "one\r\ntwo\r\n"}}));
}

TEST_F(FileLayerTest, MisuseOfAChannelAbandonsItsWrite) {
    // Each case opens a channel, leaves a valid write pending and then makes a call that the mode
    // or the record length forbids.
    struct Case {
        const char* what;
        FileMode mode;
        int recordLength;
        std::function<void(FileLayer&)> misuse;
        int number;
    };
    const Case cases[] = {
        {"line on random", FileMode::Random, 2, [](FileLayer& l) { l.printLine("x"); }, kBadFileMode},
        {"read on output", FileMode::Output, 2, [](FileLayer& l) { l.readRecord(); }, kBadFileMode},
        {"read on append", FileMode::Append, 2, [](FileLayer& l) { l.readRecord(); }, kBadFileMode},
        {"long record", FileMode::Random, 2, [](FileLayer& l) { l.writeRecord(bytes("abc")); }, kIllegalFunctionCall},
    };
    make(dir.path(), {{"SHIP.BAS", "old"}});
    for (const Case& c : cases) {
        layer.openFile("SHIP.BAS", c.mode, c.recordLength);
        // writeRecord is accepted in the three modes, so there is a pending write that the misuse
        // must discard.
        layer.writeRecord(bytes("zz"));
        EXPECT_EQ(errorOf([&] { c.misuse(layer); }), c.number) << c.what;
        EXPECT_FALSE(layer.isOpen()) << c.what;
        // The misuse has already ended the channel, so this close must neither throw nor complete
        // the abandoned write.
        layer.closeFile();
        EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "old"}})) << c.what;
    }
    // Tests just outside both ends of the range: 0 and -1 below the shortest length of 1, and one
    // more than the longest.
    for (int length : {0, -1, FileLayer::kMaxRecordLength + 1})
        EXPECT_EQ(errorOf([&] { layer.openFile("SHIP.BAS", FileMode::Random, length); }), kIllegalFunctionCall);
}

TEST_F(FileLayerTest, AbandonedWritesLeaveEveryFileAsItWas) {
    make(dir.path(), {{"SHIP.BAS", "old\r\n"}, {"SHIP.VGA", "1234"}});
    const Listing before = listing(dir.path());
    for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random}) {
        // The names stand for an exact match, a match in another case and a file that does not
        // exist yet, where abandoning must not leave a new file behind.
        for (const char* name : {"SHIP.BAS", "ship.vga", "NEW.BAS"}) {
            layer.openFile(name, mode, 2);
            layer.writeRecord(bytes("zz"));
            layer.closeAllFiles();
            EXPECT_EQ(listing(dir.path()), before) << name;
        }
    }
    {
        // The block ends without a close, so the destructor runs with a write pending and must
        // abandon it.
        FileLayer scoped(dir.path(), posix);
        scoped.openFile("SHIP.BAS", FileMode::Output);
        scoped.printLine("never completed");
    }
    EXPECT_EQ(listing(dir.path()), before);
}

TEST_F(FileLayerTest, ANameTakenByAFolderIsABadFileName) {
    make(dir.path(), {{"SHIP.BAS", "<dir>"}});
    for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random}) {
        // The folder is matched in another case too, so the open must fail on what was found and
        // not create a second entry, "ship.bas".
        EXPECT_EQ(errorOf([&] { layer.openFile("ship.bas", mode); }), kBadFileName);
        EXPECT_FALSE(layer.isOpen());
    }
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "<dir>"}}));
}

TEST(FileLayerDirectory, AMissingDirectoryIsADriveNotReady) {
    TempDir dir;
    put(dir.path(), "FILE", "x");
    PosixFileSystem posix;
    // One path does not exist and the other is a plain file. Random mode must fail here as well,
    // although it accepts a missing file in a directory that exists.
    for (const stdfs::path& where : {dir.path() / "missing", dir.path() / "FILE"}) {
        FileLayer layer(where, posix);
        for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random})
            EXPECT_EQ(errorOf([&] { layer.openFile("SHIP.BAS", mode); }), kDiskNotReady) << where;
    }
    EXPECT_EQ(listing(dir.path()), (Listing{{"FILE", "x"}}));
}

TEST(FileLayerDirectory, AFileThatVanishesAfterTheListingCountsAsMissing) {
    TempDir dir;
    put(dir.path(), "SHIP.VGA", "abcd");
    FaultyFileSystem faulty;
    // The listing still contains SHIP.VGA, but the first open answers ENOENT, as when another
    // process deletes the file in between. The layer must then treat it like a missing file:
    // length 0 and records of zeros.
    faulty.failAt(Call::Open, 1, ENOENT);
    FileLayer layer(dir.path(), faulty);
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    EXPECT_EQ(layer.fileLength(), 0u);
    EXPECT_EQ(layer.readRecord(), (Bytes{0, 0}));
    layer.closeFile();
}

// A 4 GB file in the folder is measured and read without being loaded.
TEST(FileLayerDirectory, AHugeFileIsReadWithoutLoadingIt) {
    TempDir dir;
    // Three bytes more than 4 GiB, so a length cut to 32 bits would come out as 3.
    const std::uint64_t size = (std::uint64_t{1} << 32) + 3;
    {
        const int fd = ::open((dir.path() / "BIG.VGA").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);  // sparse: no disk used
        ASSERT_EQ(::pwrite(fd, "\x43\x0c", 2, 0), 2);
        ::close(fd);
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Address Sanitizer reserves far more address space than this limit allows, so the limit is
    // left out of such builds.
    rlimit old {};
    ::getrlimit(RLIMIT_AS, &old);
    rlimit tight = old;
    // The soft limit may not exceed the hard one, so the smaller of the hard limit and 1 GiB is
    // used.
    tight.rlim_cur = std::min<rlim_t>(old.rlim_max, rlim_t{1} << 30);
    ::setrlimit(RLIMIT_AS, &tight);  // a 4 GB allocation would fail now
#endif
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    layer.openFile("big.vga", FileMode::Random, 2);
    const std::uint64_t length = layer.fileLength();
    const Bytes first = layer.readRecord();
    layer.closeFile();
#if !defined(__SANITIZE_ADDRESS__)
    ::setrlimit(RLIMIT_AS, &old);
#endif
    // The results were kept in variables so that they are checked once the memory limit has been
    // lifted.
    EXPECT_EQ(length, size);
    EXPECT_EQ(first, (Bytes{0x43, 0x0c}));
}

// Runs body as an unprivileged user: in a child process that gives up root
// when this one is root, as a container's test run usually is. The result
// is body's own, or nothing when no unprivileged user can be had.
std::optional<int> asUnprivileged(const std::function<int()>& body) {
    // Without root there is nothing to give up, so body runs in this process. Otherwise its result
    // travels as an exit status, which holds only 0 to 255, and 200 is taken below, so body must
    // not return it.
    if (::geteuid() != 0) return body();
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        // The group has to change first, because after setuid the process may no longer change it.
        // _exit skips the exit handlers and the stream buffers copied from the parent, which would
        // otherwise run or be written twice.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(200);
        ::_exit(body());
    }
    int status = 0;
    // A child killed by a signal gives -1, which body can't return through an exit status, so the
    // caller's comparison fails.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == 200) return std::nullopt;
    return WEXITSTATUS(status);
}

TEST(FileLayerRefusedWrites, AReadOnlyDirectoryOrFileIsWriteProtected) {
    // The modes in the table give the owner, the group and others the same read and write bits.
    // The result is therefore the same whether the user owns the files or, after root was given
    // up, is a stranger to them.
    struct Case {
        const char* what;
        unsigned directoryMode;
        unsigned fileMode;
        FileMode mode;
        int number;
    };
    // The folder must be writable too: the new content goes to a file of its own.
    const Case cases[] = {
        {"writable file in read-only folder, output", 0555, 0666, FileMode::Output, kWriteProtected},
        {"writable file in read-only folder, append", 0555, 0666, FileMode::Append, kWriteProtected},
        {"writable file in read-only folder, random", 0555, 0666, FileMode::Random, kWriteProtected},
        {"read-only file, output", 0777, 0444, FileMode::Output, kWriteProtected},
        {"read-only file, append", 0777, 0444, FileMode::Append, kWriteProtected},
        {"read-only file, random", 0777, 0444, FileMode::Random, kWriteProtected},
        {"writable file and folder", 0777, 0666, FileMode::Append, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        put(dir.path(), "SHIP.BAS", "old");
        ::chmod((dir.path() / "SHIP.BAS").c_str(), c.fileMode);
        ::chmod(dir.path().c_str(), c.directoryMode);
        const Listing before = listing(dir.path());
        // The file system and the layer are created inside the body, so their calls are made after
        // root has been given up. Only the number comes back, and the directory is then inspected
        // by this process.
        const std::optional<int> result = asUnprivileged([&] {
            PosixFileSystem posix;
            FileLayer layer(dir.path(), posix);
            try {
                layer.openFile("ship.bas", c.mode, 1);
                if (c.mode == FileMode::Random) {
                    // The read must work even where writing is refused, so the error has to come
                    // from the write or the close after it. 250 marks a wrong record.
                    if (text(layer.readRecord()) != "o") return 250;  // reading is allowed
                    layer.writeRecord(bytes("x"));
                } else {
                    layer.printLine("new");
                }
                layer.closeFile();
                return 0;
            } catch (const DeviceError& e) {
                return e.number();
            }
        });
        if (!result) GTEST_SKIP() << "no unprivileged user to run as";
        EXPECT_EQ(*result, c.number) << c.what;
        if (c.number != 0) EXPECT_EQ(listing(dir.path()), before) << c.what;
        else EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "oldnew\r\n"}})) << c.what;
    }
}

// A file-size limit makes the system refuse a write the way a full disk does.
TEST(FileLayerRefusedWrites, AWriteBeyondTheRoomLeftIsDiskFull) {
    TempDir dir;
    put(dir.path(), "SHIP.BAS", "old");
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 1000;
    // Going over the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an errno instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tight);
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    const int error = errorOf([&] {
        layer.openFile("SHIP.BAS", FileMode::Output);
        for (int i = 0; i < 100; ++i) layer.printLine("data 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
        layer.closeFile();
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal handling belong to the whole process, so both are restored before
    // the checks, which may write a report.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, kDiskFull);
    EXPECT_FALSE(layer.isOpen());
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "old"}}));
}

// The save's steps, each run once cleanly to count the calls it makes and
// then once for every call failing with every errno the system might give.
struct Sequence {
    // before and after differ in each sequence below, so a listing tells whether the save took
    // place or left things alone.
    const char* what;
    Listing before;
    std::function<void(FileLayer&)> run;
    Listing after;
};

// Random mode is used first to learn the length, since it does not create a missing file. Length
// 0, for a missing or an empty file, leads to Output and anything else to Append. The channel must
// be closed in between, as only one can be open.
void saveProgram(FileLayer& l) {
    l.openFile("SHIP.BAS", FileMode::Random, 1);
    const std::uint64_t length = l.fileLength();
    l.closeFile();
    l.openFile("SHIP.BAS", length == 0 ? FileMode::Output : FileMode::Append);
    l.printLine("Rem The Tessaro Version 2.0");
    l.printLine("");
    l.printLine("defint a-z:screen  12");
    l.printLine("data 27,27,0,0");
    l.closeFile();
}

// Writes "aa" to "ff", 12 bytes from the start of the file. Of an existing file of 18 bytes, the
// last 6 stay: "0123456789ABCDEFGH" becomes "aabbccddeeffCDEFGH".
void saveData(const std::string& name, FileLayer& l) {
    l.openFile(name, FileMode::Random, 2);
    for (int i = 0; i < 6; ++i) {
        const std::uint8_t v = static_cast<std::uint8_t>('a' + i);
        l.writeRecord(Bytes{v, v});
    }
    l.closeFile();
}

const Sequence kSequences[] = {
    {"new program file", {{"OTHER.VGA", "x"}}, saveProgram,
     {{"OTHER.VGA", "x"},
      {"SHIP.BAS", "Rem The Tessaro Version 2.0\r\n\r\ndefint a-z:screen  12\r\ndata 27,27,0,0\r\n"}}},
    {"program file emptied and rewritten", {{"SHIP.BAS", "old\r\n"}},
     [](FileLayer& l) {
         l.openFile("ship.bas", FileMode::Output);
         l.printLine("Rem");
         l.printLine("data 1,2");
         l.closeFile();
     },
     {{"SHIP.BAS", "Rem\r\ndata 1,2\r\n"}}},
    {"block appended", {{"ship.bas", "Rem\r\n"}}, saveProgram,
     {{"ship.bas", "Rem\r\nRem The Tessaro Version 2.0\r\n\r\ndefint a-z:screen  12\r\ndata 27,27,0,0\r\n"}}},
    {"new data file", {}, [](FileLayer& l) { saveData("SHIP.VGA", l); }, {{"SHIP.VGA", "aabbccddeeff"}}},
    {"records over an existing data file", {{"ship0.VGA", "0123456789ABCDEFGH"}},
     [](FileLayer& l) { saveData("SHIP0.VGA", l); }, {{"ship0.VGA", "aabbccddeeffCDEFGH"}}},
};

TEST(FileLayerFailures, EveryFailingCallOfASaveLeavesTheDirectoryAsItWas) {
    struct Mapping {
        int error;
        int number;
    };
    const Mapping mappings[] = {
        {ENOSPC, kDiskFull},        {EDQUOT, kDiskFull},     {EACCES, kWriteProtected},
        {EROFS, kWriteProtected},   {EPERM, kWriteProtected}, {ENAMETOOLONG, kBadFileName},
        {EINVAL, kBadFileName},     {ENOMEM, kOutOfMemory},  {EIO, kDiskNotReady},
        {EBADF, kDiskNotReady},
    };
    for (const Sequence& s : kSequences) {
        // Declared outside the block, so its counts outlive the run and also include calls made
        // while the layer is destroyed.
        FaultyFileSystem clean;
        {
            TempDir dir;
            make(dir.path(), s.before);
            // The buffer size must equal that of the failing runs below, since it affects how many
            // reads and writes there are and so which call is the k-th.
            FileLayer layer(dir.path(), clean, 4);  // small buffers: many reads and writes
            s.run(layer);
            ASSERT_EQ(listing(dir.path()), s.after) << s.what;
        }
        int points = 0;
        for (Call call : kAllCalls) {
            // Up to the fault a run repeats the clean one, so call k is sure to be reached. A kind
            // that the clean run did not use has count 0 and is skipped.
            for (int k = 1; k <= clean.count(call); ++k) {
                for (const Mapping& m : mappings) {
                    ++points;
                    TempDir dir;
                    make(dir.path(), s.before);
                    FaultyFileSystem faulty;
                    faulty.failAt(call, k, m.error);
                    FileLayer layer(dir.path(), faulty, 4);
                    // The first DeviceError leaves the sequence at once, so the steps after the
                    // failing one are not run.
                    const int number = errorOf([&] { s.run(layer); });
                    const std::string where = std::string(s.what) + ", " + callName(call) + " " +
                                              std::to_string(k) + ", errno " + std::to_string(m.error);
                    EXPECT_FALSE(layer.isOpen()) << where;
                    // Only a failed close may go unreported, and then the save must be complete.
                    // With another kind of call, a number of 0 falls through and fails the checks
                    // below.
                    if (number == 0 && call == Call::Close) {
                        // Closing a file that was only read loses nothing.
                        EXPECT_EQ(listing(dir.path()), s.after) << where;
                        continue;
                    }
                    EXPECT_EQ(number, m.number) << where;
                    EXPECT_EQ(listing(dir.path()), s.before) << where;
                    // The fault has already fired and can't fire again, so this open tests the
                    // layer's own state. Random mode also accepts that SHIP.BAS may be missing
                    // here.
                    layer.openFile("SHIP.BAS", FileMode::Random, 1);  // the channel is free again
                    layer.closeFile();
                }
            }
        }
        // A failing call counts once per errno in the table, so 10 points each: more than 20 needs
        // at least three calls and guards against loops that hardly ran.
        EXPECT_GT(points, 20) << s.what;
    }
}

// Network file systems report a failed write when the file is closed.
TEST(FileLayerFailures, AFailingCloseOfTheNewFileIsReported) {
    TempDir dir;
    FaultyFileSystem faulty;
    // The folder is empty, so there is no old file whose close could come first and take the
    // fault.
    faulty.failAt(Call::Close, 1, EDQUOT);
    FileLayer layer(dir.path(), faulty);
    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.printLine("Rem");
    EXPECT_EQ(errorOf([&] { layer.closeFile(); }), kDiskFull);
    // An error at this late step must still remove the new file, under whatever name it was being
    // written.
    EXPECT_TRUE(listing(dir.path()).empty());
}

}  // namespace
}  // namespace tessaro
