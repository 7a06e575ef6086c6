// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gradix {

// Whole-file reads and atomic whole-file writes of the user's files. The bytes
// are written exactly as given (callers encode); a write goes to a new file in
// the same folder which then replaces the target, so a failed or interrupted
// write never leaves a truncated file where the old one stood. On POSIX the new
// file stays unnamed until it is complete where the file system allows (a crash
// while writing then leaves nothing); it is then linked under a hidden temporary
// name and renamed over the target, and where unnamed files are refused it has
// that name from the start. What a crash leaves under such a name goes at a
// later save once older than a minute, or at once through removeSaveLeftovers. A
// symbolic link at the target is followed there: the file it leads to is
// replaced, in its own folder. A hard link is not kept: the target is a new file.

enum class FileError : std::uint8_t {
    None,
    NotFound,     // no file at the path (53)
    AccessDenied, // permission, or a folder where the file should be (75)
    PathNotFound, // a folder on the way is missing or not a folder (76)
    DiskFull,     // no space left, or a short write
    EmptyPath,    // the path is ""
    InUse,        // another running Gradix writes the file (see FileClaim)
    Other,
};

struct FileResult {
    FileError error = FileError::None;
    std::string reason; // the system's own words for the failure, UTF-8; "" on success
    explicit operator bool() const { return error == FileError::None; }
};

struct FileReadResult {
    FileResult status;
    std::string bytes;
};

// The most a file read here may hold: the language file and user-dirs.dirs are
// a few bytes long.
constexpr std::size_t smallFileLimit = std::size_t{64} * 1024;

// Reads the whole file, if it is a regular file of at most `limit` bytes. The
// open never waits (a FIFO, a device); anything but a regular file fails with
// AccessDenied, a larger file with Other.
FileReadResult readWholeFile(std::string_view path, std::size_t limit = smallFileLimit);

// Whose file a write replaces, which decides what the write may do besides.
enum class FileRole : std::uint8_t {
    // The user's document (the report): its folder must exist, a file the user
    // may not write, or one with no write bit for anyone (even when root runs
    // the program), is refused (AccessDenied), and the new file keeps the old
    // one's permissions.
    Document,
    // The program's own setting (the language file): the file's folder and the
    // one above it are created (0700) when missing, but only in a folder that
    // exists (a configuration base may be made, a home folder never); the file
    // is replaced whatever its permissions and left readable and writable by
    // its owner.
    Setting,
};

// Replaces the file at `path` with `bytes`, atomically, as `role` allows. What
// stands at `path` (or where its links lead) is replaced only when it is a
// regular file: a device, a FIFO or a socket is refused (AccessDenied) and left.
FileResult writeWholeFileAtomically(std::string_view path, std::string_view bytes,
                                    FileRole role = FileRole::Document);

// Removes every file that interrupted saves of the file at `path` left beside
// it, however young. Only for a caller that knows no other save of that file
// can be running (the holder of its folder's FileClaim): a save itself removes
// only leftovers older than a minute, since a younger one may be another
// process's save in progress. A failure changes nothing and is not reported.
void removeSaveLeftovers(std::string_view path);

// Replaces the text file at `path`, atomically, with the UTF-8 pieces one after
// another in the system's encoding of text files. Where that is UTF-8 the pieces
// are written as they are, without being joined or converted first.
FileResult writeTextFileAtomically(std::string_view path,
                                   std::span<const std::string_view> utf8Pieces);
inline FileResult writeTextFileAtomically(std::string_view path,
                                          std::initializer_list<std::string_view> utf8Pieces) {
    return writeTextFileAtomically(path, std::span(utf8Pieces.begin(), utf8Pieces.size()));
}

} // namespace gradix
