#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessaro {

// The folder could not be found: no home folder is known.
class DocumentsFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the search reads of the user's session, so that a test can give it
// any: an environment variable (none when unset), and the text of a file
// (none when it cannot be read).
struct SessionLookup {
    std::function<std::optional<std::string>(const char* name)> variable;
    std::function<std::optional<std::string>(const std::filesystem::path& file)> fileText;
    // The home folder of the user's account, for when HOME is unset.
    std::function<std::optional<std::string>()> accountHome;
};

// The process's own environment, files and account.
SessionLookup systemSession();

// The user's home folder: HOME when it is an absolute path, else the
// account's. Throws DocumentsFolderError when neither is known.
std::string homeFolder(const SessionLookup& session);

// The user's documents folder as the desktop names it: XDG_DOCUMENTS_DIR of
// user-dirs.dirs in XDG_CONFIG_HOME (or ~/.config), read as data and never
// run, "$HOME/..." or an absolute path; the home folder when the file has no
// such line or names something else (a value with a NUL byte included).
// Throws DocumentsFolderError when no home folder is known.
std::filesystem::path documentsFolder(const SessionLookup& session);

// Where the editor started from the desktop keeps its shapes: a Tessaro
// folder in the documents folder.
std::filesystem::path shapesFolder(const SessionLookup& session);

// The value of XDG_DOCUMENTS_DIR in the text of a user-dirs.dirs file, with
// "$HOME" at its start replaced by home; none when no line sets it to a
// quoted "$HOME" or absolute path without a NUL byte. The last line that
// sets it counts.
std::optional<std::string> documentsDirIn(const std::string& userDirs, const std::string& home);

// A path as the text screen shows it: UTF-8 made code page 437, with "?"
// for a character the code page lacks, a control character or a byte that
// is not UTF-8.
std::string textScreenForm(const std::string& utf8);

}  // namespace tessaro
