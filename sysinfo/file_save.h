// SPDX-License-Identifier: MIT
#pragma once

// The steps of an atomic save that differ per operating system, for the one
// save algorithm in file_save.cpp; file_store_posix.cpp and file_store_win32.cpp
// implement them. Paths here are the system's own (UTF-8 on POSIX, the ANSI code
// page on Windows). Not part of the folder's interface.

#include "sysinfo/file_store.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gradix::file_save {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
#ifdef _WIN32
using NativeFile = void*;
#else
using NativeFile = int;
#endif

// An error number of the system (errno, GetLastError()).
using SystemError = unsigned long;

// What the system's errors mean, those that mean more than Other; a row of
// NotFound ("no such file") stands for what the caller says that means: no file
// (reading) or no folder on the way (writing, where the file itself need not exist).
struct ErrorMeaning {
    SystemError err;
    FileError meaning;
};
std::span<const ErrorMeaning> errorMeanings();
// The meaning of `err` to the caller, for whom "no such file" is `missing`.
FileError errorOf(SystemError err, FileError missing);
// The system's own words for an error, UTF-8.
std::string systemReason(SystemError err);
// "error 5": the words for an error the system has no text for.
std::string errorNumberText(SystemError err);
// Both together, as every failure is reported.
FileResult failure(SystemError err, FileError missing);

// The path to write as the system names it: converted, checked, and on POSIX
// with the symbolic links at its last step followed.
FileResult nativeTarget(std::string_view utf8Path, std::string& target);

// The target split into its folder part (with the closing separator, "" for
// a bare name) and its name.
struct SplitPath {
    std::string folderPrefix;
    std::string name;
};
SplitPath splitPath(const std::string& target);

// The failure of a path that names a folder, not a file ("folder/").
FileResult namesNoFile();

// Creates the file's folder and the one above it when missing, nothing higher up.
FileResult makeFolders(const std::string& folderPrefix);

// What the file being replaced asks of the new one: whether it may be replaced
// at all, and the permissions the new file takes (none on Windows, or where there
// is no file). Also clears what interrupted saves of the name left behind.
struct Replaced {
    FileResult status;
    std::optional<unsigned> mode;
};
Replaced prepareReplace(const std::string& folderPrefix, const std::string& name,
                        const std::string& target, FileRole role);

// Which leftovers of interrupted saves a removal takes (see removeSaveLeftovers).
enum class LeftoverAge : std::uint8_t { OlderThanAMinute, Any };
// Removes the files of the temporary name of `name` that interrupted saves
// left in the folder; a failure changes nothing and is not reported.
void removeLeftovers(const std::string& folderPrefix, const std::string& name, LeftoverAge age);

// A new file with no name in the folder, named once complete; false where the
// system or the file system has none.
bool openUnnamed(const std::string& folderPrefix, NativeFile& file);
enum class LinkOutcome : std::uint8_t { Linked, NameTaken, Failed };
LinkOutcome linkUnnamed(NativeFile file, const std::string& path);

// A new file of a free temporary name beside the target, for the file `name`.
std::string temporaryName(const std::string& folderPrefix, const std::string& name);
// Creates `path`, which must not exist yet; `taken` tells a name already in use.
FileResult createExclusive(const std::string& path, NativeFile& file, bool& taken);

// Gives the new file the permissions it takes (see Replaced; a setting stays
// readable and writable by its owner).
FileResult setPermissions(NativeFile file, std::optional<unsigned> mode, FileRole role);
FileResult writeAll(NativeFile file, std::string_view bytes);
// Forces what was written to the disk.
FileResult flush(NativeFile file);
FileResult closeFile(NativeFile file);
// Puts `temp` in the place of `target`, replacing it.
FileResult replaceWith(const std::string& temp, const std::string& target);
// Removes a temporary file after a failure; a failure here is not reported.
void removeFile(const std::string& path);
// Forces the folder's new entry to the disk after the rename.
void syncFolder(const std::string& folderPrefix);

// True where text files are UTF-8, so text pieces are written as they are.
bool textFilesAreUtf8();

} // namespace gradix::file_save
