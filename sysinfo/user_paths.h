// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gradix {

// Where the user's files live, as this platform names them. UTF-8.

// The language file: "c:\Setuplog.log" on Windows; on POSIX
// $XDG_CONFIG_HOME/gradix/Setuplog.log (when that is an absolute path), by default
// ~/.config/gradix/Setuplog.log; "" when no home folder is known either.
std::string languageFilePath();

// The home folder: $HOME, or the user database's entry when that is unset/empty.
// (POSIX only; "" on Windows.)
std::string homeFolder();

// The desktop folders to try for the report file on an NT-type system, in order.
// POSIX: $HOME/Рабочий стол; the XDG_DESKTOP_DIR of user-dirs.dirs when set and
// different; $HOME/Desktop. Windows: "<D>:\Documents and Settings\<user>\Рабочий стол"
// for C:, D:, E:.
std::vector<std::string> desktopCandidates(const std::string& userName);

// The pure part of the POSIX desktopCandidates(), on every platform: the list for
// the home folder `home` and the text of the user's user-dirs.dirs (empty when
// there is none). No file, environment or shell is consulted. Empty when `home`
// is "". Paths are compared after collapsing repeated and trailing slashes.
std::vector<std::string> desktopCandidatesFor(const std::string& home,
                                              std::string_view userDirsText);

// The folder that the last XDG_DESKTOP_DIR assignment of a user-dirs.dirs text
// names, as an absolute path: the value is read as the shell reads one word
// ("..." and '...' quotes, backslash escapes), $HOME or ${HOME} stands for `home`,
// and a value not starting with '/' lies below `home`. "" when the text assigns
// none or an empty value, or when the last value needs a shell to expand (another
// variable, a command).
std::string xdgDesktopDir(std::string_view userDirsText, const std::string& home);

// The report path used without any folder test on a system that is not NT.
std::string nonNtReportPath();

// The separator between a folder and a file name on this platform.
char pathSeparator();

} // namespace gradix
