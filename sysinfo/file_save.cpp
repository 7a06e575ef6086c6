// SPDX-License-Identifier: MIT
// The atomic save, once for every system: the per-system steps are in
// file_store_posix.cpp and file_store_win32.cpp (see file_save.h).
#include "sysinfo/file_save.h"

#include "sysinfo/text_encoding.h"

#include <charconv>

namespace gradix {

namespace file_save {

std::string errorNumberText(SystemError err) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, err).ptr;
    return "error " + std::string(digits, end);
}

FileError errorOf(SystemError err, FileError missing) {
    for (const ErrorMeaning& row : errorMeanings()) {
        if (row.err == err) {
            return row.meaning == FileError::NotFound ? missing : row.meaning;
        }
    }
    return FileError::Other;
}

FileResult failure(SystemError err, FileError missing) {
    return {errorOf(err, missing), systemReason(err)};
}

} // namespace file_save

namespace {

using namespace file_save;

// Gives the new file its permissions, writes the pieces one after another and
// forces them to the disk.
FileResult fill(NativeFile file, std::span<const std::string_view> pieces,
                std::optional<unsigned> mode, FileRole role) {
    if (FileResult permitted = setPermissions(file, mode, role); !permitted) {
        return permitted;
    }
    for (const std::string_view piece : pieces) {
        if (FileResult written = writeAll(file, piece); !written) {
            return written;
        }
    }
    return flush(file);
}

// How many more names are tried when a temporary name is taken.
constexpr int nameAttempts = 100;

FileResult writePiecesAtomically(std::string_view path, std::span<const std::string_view> pieces,
                                 FileRole role) {
    if (path.empty()) {
        return {FileError::EmptyPath, "empty path"};
    }
    std::string target;
    if (FileResult checked = nativeTarget(path, target); !checked) {
        return checked;
    }
    const auto [folderPrefix, name] = splitPath(target);
    if (name.empty()) {
        return namesNoFile();
    }
    if (role == FileRole::Setting) {
        if (FileResult made = makeFolders(folderPrefix); !made) {
            return made;
        }
    }
    const Replaced replaced = prepareReplace(folderPrefix, name, target, role);
    if (!replaced.status) {
        return replaced.status;
    }

    // The new file is written unnamed where the system allows, so that a crash
    // while writing leaves nothing behind; a name is given only once it is
    // complete and on the disk. Where an unnamed file cannot be made or named, a
    // named one is written instead, whose creation then reports what is really
    // wrong. A crash after the naming leaves a file of the temporary name,
    // which removeLeftovers clears later.
    FileResult result;
    std::string temp;
    NativeFile file{};
    bool open = openUnnamed(folderPrefix, file);
    if (open) {
        result = fill(file, pieces, replaced.mode, role);
        // A link cannot replace a file: the complete file is linked under a
        // temporary name of its own, which the rename then puts in the target's place.
        for (int attempt = 0; result && temp.empty() && attempt <= nameAttempts; ++attempt) {
            const std::string candidate = temporaryName(folderPrefix, name);
            const LinkOutcome linked = linkUnnamed(file, candidate);
            if (linked == LinkOutcome::Linked) {
                temp = candidate;
            } else if (linked == LinkOutcome::Failed) {
                break;
            }
        }
        if (result && temp.empty()) {
            closeFile(file);
            open = false;
        }
    }
    if (!open) {
        for (int attempt = 0; !open; ++attempt) {
            temp = temporaryName(folderPrefix, name);
            bool taken = false;
            if (FileResult created = createExclusive(temp, file, taken); created) {
                open = true;
            } else if (!taken || attempt == nameAttempts) {
                return created;
            }
        }
        result = fill(file, pieces, replaced.mode, role);
    }
    // A failed close can be the first report of a failed write (network file systems).
    if (FileResult closed = closeFile(file); !closed && result) {
        result = closed;
    }
    // A target the user may not replace makes this fail and stays as it was.
    if (result) {
        result = replaceWith(temp, target);
    }
    if (!result) {
        if (!temp.empty()) {
            removeFile(temp);
        }
        return result;
    }
    syncFolder(folderPrefix);
    return {};
}

} // namespace

void removeSaveLeftovers(std::string_view path) {
    std::string target;
    if (path.empty() || !nativeTarget(path, target)) {
        return;
    }
    // Beside the file a symbolic link leads to, where the saves write.
    const auto [folderPrefix, name] = splitPath(target);
    if (!name.empty()) {
        removeLeftovers(folderPrefix, name, LeftoverAge::Any);
    }
}

FileResult writeWholeFileAtomically(std::string_view path, std::string_view bytes, FileRole role) {
    return writePiecesAtomically(path, std::span(&bytes, 1), role);
}

// Where text files are UTF-8 the pieces go out as they are; elsewhere they are
// joined and converted first.
FileResult writeTextFileAtomically(std::string_view path,
                                   std::span<const std::string_view> utf8Pieces) {
    if (textFilesAreUtf8()) {
        return writePiecesAtomically(path, utf8Pieces, FileRole::Document);
    }
    std::string text;
    for (const std::string_view piece : utf8Pieces) {
        text += piece;
    }
    return writeWholeFileAtomically(path, toSystemEncoding(text));
}

} // namespace gradix
