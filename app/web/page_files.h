#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "device/picture.h"
#include "model/program_form.h"

namespace tessaro {

class FileLayer;
class FileSystem;

// What the page does with a file the pupil chooses or drops: a shape data
// file is stored and loaded, a program file stored, a picture made into a
// shape of the current mode and loaded.
enum class ChosenKind { DataFile, ProgramFile, Picture };

struct ChosenFile {
    ChosenKind kind;
    std::string base;                // the shape's name: 1 to 8 letters and digits, in capitals
    std::string renamedFrom;         // the file's name, quoted, when base is not that name in capitals
    std::string storedName() const;  // BASE.VGA, BASE.BAS; the picture's shape file BASE.VGA
};

// The shape a chosen file's name stands for: the letters and digits of its
// name before the extension, the first eight of them in capitals, so that
// "ship (1).vga", as browsers name a second download, is SHIP1; accented
// Latin letters are spelt plain ("élève.vga" is ELEVE). Throws
// ExchangeRefused, with a one-line message, for an extension other than
// .VGA, .BAS or .PNG (any case) or a name without letters or digits.
ChosenFile chosenFile(const std::string& fileName);

// The line that tells the pupil the shape's name is not the chosen file's
// own; "" when it is (in capitals).
std::string renamedNote(const ChosenFile& file);

// Whether the folder of files holds the chosen file's stored name already,
// in any case of its letters, with something in it. Throws DeviceError as
// the lookup does.
bool isStored(FileLayer& files, const ChosenFile& file);

// Why a chosen shape file is not stored, in words, or "" when it may be: a
// data file is checked whole as the load checks it (refused with the load's
// "Invalid data file !"), a program file as a save that adds to it reads it
// (text, not too large); an empty file is refused.
std::string uploadRefusal(const ChosenFile& file, std::span<const std::uint8_t> bytes);

// Stores a chosen shape file's bytes whole under its stored name in folder
// (the folder of files), replacing the file of that name as it is spelt
// there, when uploadRefusal lets it; "" when stored, else why not, in words.
std::string storeChosenFile(FileLayer& files, FileSystem& fs, const std::filesystem::path& folder,
                            const ChosenFile& file, std::span<const std::uint8_t> bytes);

// Removes the stored file of exactly that name (as the folder spells it)
// from folder, the folder of files; refused while the file channel has a
// file open. "" when deleted, else why not, in words.
std::string deleteStoredFile(FileLayer& files, FileSystem& fs, const std::filesystem::path& folder,
                             const std::string& name);

// The keys that load the shape base as the pupil would: L, Ok, the name,
// Enter.
std::vector<std::string> loadKeys(const std::string& base);

// The keys that run the stored program BASE.BAS as the pupil would: R, Ok,
// the name, Enter.
std::vector<std::string> runKeys(const std::string& base);

// The picture as BASE.BAS and BASE.VGA of the requested mode, one pixel a
// cell, as --import writes them, BASE.BAS in the form given; "" when
// written, else why not (a picture too large for the grid, a shape that
// exists, a disk error).
std::string importPicture(FileLayer& files, const std::string& base, const DecodedPicture& picture, int requestedMode,
                          ProgramForm form = ProgramForm::Unnumbered);

// The stored shape base as a picture, scale x scale pixels a cell, as
// --export draws it. Throws ExchangeRefused when no valid data file of that
// name is stored.
IndexedImage storedShapePicture(FileLayer& files, const std::string& base, int scale);

}  // namespace tessaro
