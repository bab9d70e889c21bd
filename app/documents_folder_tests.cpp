/*
 * Checks the folder search and the screen form of paths. Two tests fill a FakeSession and change
 * it step by step, to follow the fall from user-dirs.dirs to the home folder and from HOME to the
 * account. documentsDirIn and textScreenForm are run over tables of cases. Two more use
 * systemSession and so touch the machine: its own HOME or account, and real files in a temporary
 * folder.
 */
#include "app/documents_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using namespace std::string_literals;

// A session of the given variables, files and account home.
struct FakeSession {
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> files;
    // None unless a test sets it, as for a user without an account entry.
    std::optional<std::string> account;

    // The functions hold this and look at the members when called, so a later change shows through
    // a lookup already made, and the FakeSession must outlive it.
    SessionLookup lookup() const {
        SessionLookup s;
        s.variable = [this](const char* name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            if (it == variables.end()) return std::nullopt;
            return it->second;
        };
        s.fileText = [this](const std::filesystem::path& file) -> std::optional<std::string> {
            // The key must match the path the search builds, such as
            // "/home/ann/.config/user-dirs.dirs"; another spelling reads as a missing file.
            const auto it = files.find(file.string());
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        s.accountHome = [this] { return account; };
        return s;
    }
};

TEST(DocumentsFolder, TheDocumentsLineOfUserDirs) {
    struct Case {
        std::string text;
        std::optional<std::string> documents;
    };
    // nullopt means that no line was taken; turning that into the home folder is left to
    // documentsFolder. The s after a literal keeps what follows its NUL byte, where a plain
    // literal would be cut there on its way into std::string.
    const std::vector<Case> cases{
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann/Documents"},
        // As the desktop writes the file: a comment and the other folders.
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         "/home/ann/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/school/ann\"", "/srv/school/ann"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME/My Files\"\n", "/home/ann/My Files"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Sch\\\"ool\\\\\"\n", "/home/ann/Sch\"ool\\"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents/\"\n", "/home/ann/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/ann"},  // the desktop's way to say "none"
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/ann"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/ann/B"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\r\n", "/home/ann/Documents"},
        // Not the desktop's form: nothing of it is taken, and nothing is run.
        {"", std::nullopt},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=$HOME/Documents\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$(rm -rf ~)\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"`id`/x\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", std::nullopt},
        {"XDG_DOCUMENTS_DIRX=\"$HOME/x\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", std::nullopt},
        // A NUL byte, which no path can hold, as it is or after a backslash;
        // backslash-zero is the character 0, as the backslash rule has it.
        {"XDG_DOCUMENTS_DIR=\"$HOME/ab\0cd\"\n"s, std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"/srv/ab\\\0cd\"\n"s, std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/\0\"\n"s, "/home/ann/A"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/ab\\0cd\"\n", "/home/ann/ab0cd"},
    };
    for (const Case& c : cases) EXPECT_EQ(documentsDirIn(c.text, "/home/ann"), c.documents) << c.text;
}

TEST(DocumentsFolder, FromTheConfigFolderElseTheHomeFolder) {
    FakeSession s;
    s.variables["HOME"] = "/home/ann";
    EXPECT_EQ(documentsFolder(s.lookup()), "/home/ann") << "no user-dirs.dirs";
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/ann/Tessaro");

    s.files["/home/ann/.config/user-dirs.dirs"] = "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/ann/Documents/Tessaro");

    // Both files now exist, so the result tells which one was read: "/data/ann" comes from
    // /etc/ann, "/home/ann/Documents" from the default folder.
    s.files["/etc/ann/user-dirs.dirs"] = "XDG_DOCUMENTS_DIR=\"/data/ann\"\n";
    s.variables["XDG_CONFIG_HOME"] = "/etc/ann";
    EXPECT_EQ(shapesFolder(s.lookup()), "/data/ann/Tessaro");
    s.variables["XDG_CONFIG_HOME"] = "relative/config";  // not absolute: the default
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/ann/Documents/Tessaro");
    // Set but empty counts as unset, so the search stays with ~/.config.
    s.variables["XDG_CONFIG_HOME"] = "";
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/ann/Documents/Tessaro");

    // XDG_CONFIG_HOME is still empty, so this replaces the file that is read. With no quote after
    // the "=" the line does not count, and the home folder takes its place.
    s.files["/home/ann/.config/user-dirs.dirs"] = "XDG_DOCUMENTS_DIR=nonsense\n";
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/ann/Tessaro");
    s.files["/home/ann/.config/user-dirs.dirs"] = "XDG_DOCUMENTS_DIR=\"$HOME/ab\0cd\"\n"s;
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/ann/Tessaro");
}

TEST(DocumentsFolder, HomeFromTheAccountWhenHomeIsUnsetOrRelative) {
    FakeSession s;
    s.account = "/home/bob";
    // No variable is set yet, so HOME is missing altogether here.
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/bob/Tessaro");
    s.variables["HOME"] = "";
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/bob/Tessaro");
    s.variables["HOME"] = "home/ann";
    EXPECT_EQ(shapesFolder(s.lookup()), "/home/bob/Tessaro");
    // HOME is still relative, so with the account gone too there is nothing left to fall back on.
    s.account = std::nullopt;
    EXPECT_THROW(shapesFolder(s.lookup()), DocumentsFolderError);
    // Taken as it is, an empty account home would lead to the relative path "Tessaro".
    s.account = "";
    EXPECT_THROW(shapesFolder(s.lookup()), DocumentsFolderError);
}

TEST(DocumentsFolder, ThisProcessFindsAnAbsoluteFolder) {
    // The run needs an absolute HOME or account home; without either, shapesFolder throws and the
    // test fails.
    const std::filesystem::path folder = shapesFolder(systemSession());
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "Tessaro");
}

// The process's own reader takes a regular file whole (up to 64 KiB) and
// gives nothing for a missing file, a folder or a pipe, without waiting.
TEST(DocumentsFolder, TheSystemReadsOnlyRegularFiles) {
    testing::TempDir dir;
    const SessionLookup session = systemSession();
    testing::put(dir.path(), "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    EXPECT_EQ(session.fileText(dir.path() / "user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    // 100000 bytes are more than the 65536 the buffer holds, so the reading stops there and the
    // rest is dropped.
    testing::put(dir.path(), "large", std::string(100000, '#'));
    EXPECT_EQ(session.fileText(dir.path() / "large"), std::string(64 * 1024, '#'));
    EXPECT_EQ(session.fileText(dir.path() / "missing"), std::nullopt);
    // A folder can be opened for reading, so it is the check for a regular file that turns it
    // away.
    EXPECT_EQ(session.fileText(dir.path()), std::nullopt);
    // Nothing ever opens the pipe for writing, so an open that waits would hang the test. This is
    // an ASSERT because without the pipe the next check would pass as for a missing file.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(session.fileText(dir.path() / "pipe"), std::nullopt);
}

TEST(DocumentsFolder, PathsAsTheTextScreenShowsThem) {
    struct Case {
        std::string utf8, shown;
    };
    // A character that decodes but cannot be shown gives one "?" however many bytes it took, while
    // a failed decoding gives one for a single byte: six bytes of Cyrillic give three, "\xFF\xC3"
    // gives two.
    const std::vector<Case> cases{
        {"/home/ann/Documents/Tessaro", "/home/ann/Documents/Tessaro"},
        {"/home/j\xC3\xBCrgen/Dokumente", "/home/j\x81rgen/Dokumente"},  // u with diaeresis is 129
        {"/home/\xC3\xA9l\xC3\xA8ve", "/home/\x82l\x8Ave"},
        {"/home/\xD0\x94\xD0\xBE\xD0\xBA", "/home/???"},  // Cyrillic: not in the code page
        {"/x/\xF0\x9F\x98\x80/y", "/x/?/y"},              // a character of four bytes
        {"/x/\xFF\xC3", "/x/??"},                         // not UTF-8, and a cut one
        {"/x/\xC3(", "/x/?("},
        {"/x/a\tb\x7F", "/x/a?b?"},
    };
    for (const Case& c : cases) EXPECT_EQ(textScreenForm(c.utf8), c.shown) << c.utf8;
}

}  // namespace
}  // namespace tessaro
