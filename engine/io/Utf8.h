// UTF-8 helpers shared by the content loader, stored settings and the text input fields. Every text the
// game shows comes from a file someone else may have edited, so nothing here assumes the bytes are valid.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellmoor {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Byte offset of the first byte that does not start a valid sequence, or std::string_view::npos when the
// whole text is valid. Content errors name this offset so the editor can jump to it.
size_t InvalidUtf8Offset(std::string_view text);

// Each byte of an invalid sequence counts as one code point, so a field never miscounts to zero.
size_t CodePointCount(std::string_view text);

// Backspace in a text field: drops the last whole code point (one byte when the tail is invalid).
void RemoveLastCodePoint(std::string& text);

// Longest prefix with at most maxCodePoints code points, never cutting a sequence in half.
std::string TruncateToCodePoints(std::string_view text, size_t maxCodePoints);

// The text made safe for one line of a log or a terminal: line breaks and tabs as \n and \t, every
// other control character (C0, DEL, C1) as \u00XX, each byte of an invalid sequence as \xXX.
std::string ControlBytesEscaped(std::string_view text);

} // namespace pellmoor
