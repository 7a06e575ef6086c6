// SPDX-License-Identifier: MIT
// The portable, pure part of finding the desktop folders: reading user-dirs.dirs
// text and building the candidate list. Nothing here touches the file system.

#include "sysinfo/user_paths.h"

#include <algorithm>
#include <optional>

namespace gradix {

namespace {

constexpr std::string_view russianDesktop = "Рабочий стол";
constexpr std::string_view englishDesktop = "Desktop";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// ASCII ranges written out, so the locale plays no part. Digits pass in first place too, which
// makes "$1" an expansion that expandDollar refuses.
bool isNameChar(char c) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Repeated slashes become one, a trailing slash goes (except for "/" itself), so
// that "$HOME/Desktop/" and "$HOME//Desktop" compare equal to "$HOME/Desktop".
std::string normalised(std::string_view path) {
    std::string text;
    text.reserve(path.size());
    for (char c : path) {
        // Compares with the last character kept, not the last one read, so a run of any length
        // shrinks to one slash.
        if (c == '/' && !text.empty() && text.back() == '/') {
            continue;
        }
        text += c;
    }
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

std::string below(const std::string& folder, std::string_view name) {
    std::string path = folder;
    // A home of "/" already ends in the separator. An empty folder would give "/name", a path at
    // the root, so both callers rule out an empty home first.
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return normalised(path);
}

// A '$' at `i`: $HOME and ${HOME} give the home folder; a '$' that starts no
// expansion is itself; any other expansion cannot be done without a shell.
bool expandDollar(std::string_view v, std::size_t& i, const std::string& home, std::string& out) {
    // `i` stands on the '$'. On success it moves past what was consumed; on false both `i` and
    // `out` are unchanged.
    if (v.substr(i, 7) == "${HOME}") {
        out += home;
        i += 7;
        return true;
    }
    // The next character must not continue the name: "$HOME/x" expands, while "$HOMEDIR" is
    // another variable and ends in the refusal below.
    if (v.substr(i, 5) == "$HOME" && (i + 5 == v.size() || !isNameChar(v[i + 5]))) {
        out += home;
        i += 5;
        return true;
    }
    if (i + 1 < v.size() && (isNameChar(v[i + 1]) || std::string_view("{(@*#?$!-").find(v[i + 1]) !=
                                                         std::string_view::npos)) {
        return false;
    }
    out += '$';
    ++i;
    return true;
}

// The first shell word of `v`, expanded; nothing when it cannot be read.
std::optional<std::string> shellWord(std::string_view v, const std::string& home) {
    std::string out;
    std::size_t i = 0;
    while (i < v.size() && !isBlank(v[i]) && v[i] != ';') {
        const char c = v[i];
        if (c == '"') {
            ++i;
            while (i < v.size() && v[i] != '"') {
                // Inside double quotes a backslash escapes only these four characters; before any
                // other it stays in the text, so "a\b" keeps its backslash.
                if (v[i] == '\\' && i + 1 < v.size() &&
                    std::string_view("$`\"\\").find(v[i + 1]) != std::string_view::npos) {
                    out += v[i + 1];
                    i += 2;
                } else if (v[i] == '$') {
                    if (!expandDollar(v, i, home, out)) {
                        return std::nullopt;
                    }
                } else if (v[i] == '`') {
                    return std::nullopt;
                } else {
                    out += v[i++];
                }
            }
            if (i == v.size()) {
                return std::nullopt; // unclosed quote
            }
            ++i;
        } else if (c == '\'') {
            // Single quotes take everything literally: '$HOME' stays those five characters.
            const std::size_t close = v.find('\'', i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            out += v.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '\\') {
            // A backslash at the very end adds nothing; `i` then passes the size by one, which
            // still ends the loop.
            if (i + 1 < v.size()) {
                out += v[i + 1];
            }
            i += 2;
        } else if (c == '$') {
            if (!expandDollar(v, i, home, out)) {
                return std::nullopt;
            }
        } else if (c == '`' || c == '(' || c == ')' || c == '|' || c == '&' || c == '<' ||
                   c == '>') {
            // Unquoted, these are shell operators or a command substitution, so the value is given
            // up rather than half read.
            return std::nullopt;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

std::string xdgDesktopDir(std::string_view userDirsText, const std::string& home) {
    std::optional<std::string> value;
    std::size_t start = 0;
    // With `<=` the empty rest after a final newline is one more, harmless round; `start` then
    // becomes size + 1 and the loop ends.
    while (start <= userDirsText.size()) {
        std::size_t end = userDirsText.find('\n', start);
        if (end == std::string_view::npos) {
            end = userDirsText.size();
        }
        std::string_view line = userDirsText.substr(start, end - start);
        // Moved on before the line is examined, because the `continue`s below would otherwise read
        // the same line forever.
        start = end + 1;
        // In text with CRLF line ends the '\r' would otherwise become part of an unquoted path.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::size_t i = 0;
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (line.substr(i, 7) == "export " || line.substr(i, 7) == "export\t") {
            i += 7;
            while (i < line.size() && isBlank(line[i])) {
                ++i;
            }
        }
        const std::size_t nameStart = i;
        while (i < line.size() && isNameChar(line[i])) {
            ++i;
        }
        if (line.substr(nameStart, i - nameStart) != "XDG_DESKTOP_DIR") {
            continue; // another folder, a comment or a blank line
        }
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i == line.size() || line[i] != '=') {
            continue;
        }
        ++i;
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        // The last assignment wins, as in a shell; one that cannot be read also discards an
        // earlier good value.
        value = shellWord(line.substr(i), home);
    }
    if (!value || value->empty()) {
        return {};
    }
    if (value->front() == '/') {
        return normalised(*value);
    }
    // A relative value is taken from the home folder: "Desk" gives /home/u/Desk. Without a home
    // there is nothing to resolve it against.
    return home.empty() ? std::string() : below(home, *value);
}

std::vector<std::string> desktopCandidatesFor(const std::string& home,
                                              std::string_view userDirsText) {
    std::vector<std::string> candidates;
    // Checked before the text is read, so even an absolute folder in it gives no candidate without
    // a home.
    if (home.empty()) {
        return candidates;
    }
    const auto add = [&candidates](std::string path) {
        if (!path.empty() &&
            std::find(candidates.begin(), candidates.end(), path) == candidates.end()) {
            candidates.push_back(std::move(path));
        }
    };
    // The order is the order of preference in the list. A duplicate keeps its earlier place: a
    // configured "$HOME/Desktop" leaves two entries, not three.
    add(below(home, russianDesktop));
    add(xdgDesktopDir(userDirsText, home));
    add(below(home, englishDesktop));
    return candidates;
}

} // namespace gradix
