#pragma once

#include <string>
#include <vector>

namespace gradix {

// Where the user's files live, as this platform names them. UTF-8.

// The language file: "c:\Setuplog.log" on Windows; on POSIX
// $XDG_CONFIG_HOME/gradix/Setuplog.log, by default ~/.config/gradix/Setuplog.log.
std::string languageFilePath();

// The home folder: $HOME, or the user database's entry when that is unset/empty.
// (POSIX only; "" on Windows.)
std::string homeFolder();

// The desktop folders to try for the report file on an NT-type system, in order.
// POSIX: $HOME/Рабочий стол; the XDG_DESKTOP_DIR of user-dirs.dirs when set and
// different; $HOME/Desktop. Windows: "<D>:\Documents and Settings\<user>\Рабочий стол"
// for C:, D:, E:.
std::vector<std::string> desktopCandidates(const std::string& userName);

// The report path used without any folder test on a system that is not NT.
std::string nonNtReportPath();

// The separator between a folder and a file name on this platform.
char pathSeparator();

} // namespace gradix
