#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tessaro {
struct EditorContext;
}

namespace tessaro::soak {

using Problems = std::vector<std::string>;

// What a folder holds: each name with its content ("<dir>" for a folder).
using Listing = std::map<std::string, std::string>;
Listing listFolder(const std::filesystem::path& dir);

// What holds whenever the editor waits for a key: grid sizes from 10 to 80,
// the cursor on the grid, buffer 1 to 3, a colour the screen has, a known
// edit status, an image counter that is not negative, the screen in the
// profile's mode.
void checkState(const EditorContext& ed, Problems& problems);

// What holds between two commands: no file channel open, every cell of the
// three buffers in a colour of the screen, and the grid and the preview
// showing the current buffer (outside the middle of the screen, where the
// quit question may be open).
void checkBetweenCommands(const EditorContext& ed, Problems& problems);

// A shape program file as the save command writes it: CR LF lines, the
// header, then whole blocks whose DIM matches the count of their DATA values.
Problems programFileProblems(const std::string& content);

// Whether the data file in dir loads: readShapeData accepts it.
bool dataFileLoads(const std::filesystem::path& dir, const std::string& name);

// What a folder may look like after editing in it, given what it held before:
// no hidden temporary file left, no file created by looking for one, no
// shape lost (a data file that held something is unchanged, a program file
// only grows at its end), every data file the editor wrote loadable and every
// program file whole.
void checkFolder(const std::filesystem::path& dir, const Listing& before, Problems& problems);

}  // namespace tessaro::soak
