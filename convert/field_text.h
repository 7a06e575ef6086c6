// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gradix {

// The C0 controls, DEL, the C1 controls (CR and LF among them), and the
// Unicode line and paragraph separators. A field is one line, so what is read
// and what is reported is one line.
constexpr bool breaksTheLine(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// A Unicode format character (general category Cf): the bidirectional
// embeddings, overrides and isolates, the zero-width characters, the byte
// order mark, the soft hyphen and the rest. Invisible, they let an editor
// show a line's characters in another order than the one read ("1" U+202E "-"
// can look like a negative reading), and a number has no use for them.
bool isFormatCharacter(char32_t c);

// A character that never enters an entry field, however the text arrives (the
// window's fields and toFieldText share this rule): one that breaks the line
// or a format character.
inline bool leftOutOfField(char32_t c) {
    return breaksTheLine(c) || isFormatCharacter(c);
}

// What keeps a byte string from being a text at all: a NUL or bytes that are
// not UTF-8 (overlong forms, surrogates and values past U+10FFFF included) mean
// the input is something else, UTF-16 or a binary file, and is not guessed at.
enum class TextFault : std::uint8_t { None, Nul, InvalidUtf8 };

// The length of the UTF-8 sequence at the start of `bytes` (1 to 4), or 0 when
// none starts there (a continuation byte, a cut-off sequence, an overlong form,
// a surrogate, a value past U+10FFFF). `bytes` is not empty.
std::size_t utf8SequenceLength(std::string_view bytes);

// For a text read in pieces, `bytes` being what has come so far: the fault
// toFieldText will find in the whole text once these bytes settle it,
// whatever follows them, else TextFault::None. Scans from `checked` and moves
// it past what is settled, so that each byte is looked at once; a sequence
// that the end of `bytes` may cut off waits for the next call.
TextFault settledFault(std::string_view bytes, std::size_t& checked);

// The text an entry field holds once the UTF-8 `bytes` are put into it: every
// character leftOutOfField is left out, as the field does with a paste.
// Sets `text` (its storage reused) and returns TextFault::None, or returns the
// fault and leaves `text` empty.
TextFault toFieldText(std::string_view bytes, std::string& text);

} // namespace gradix
