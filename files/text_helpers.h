// Text helpers the files share: the UTF-8 check that tells a line of ours
// from one written on the original platform, formatting, and the byte
// limits of names, counted as the original counted them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether a text is UTF-8, strictly: no overlong forms, no surrogates,
// nothing beyond U+10FFFF. A character cut off by the end of the text counts
// as UTF-8 only with CutTailAllowed: a file cut off in the middle of a line
// is still one of ours, but a name must be whole characters.
enum class Utf8Tail { MustBeWhole, CutTailAllowed };
bool IsUtf8(std::string_view text, Utf8Tail tail);

// A line as the game uses it, in UTF-8: a line that is UTF-8 stays as it
// is, one that is not was written on the original platform and comes from
// CP932. A line that is neither stays as it is with CutTailAllowed, and
// otherwise keeps only its ASCII ("?" for every other byte).
std::string LineAsUtf8(std::string_view line, Utf8Tail tail);
// The same for a whole text, line by line, so that a file in which one
// section came from the original and the rest is ours keeps both. A line
// that is neither keeps only its ASCII, so that every value looked up in
// the text is whole characters and is written back as it reads; a
// character cut off by the end of the file is left out.
std::string TextAsUtf8(std::string_view text);

// A text whose end cuts a UTF-8 character short, without that incomplete
// character; any other text as it is. The character can never be
// completed, and kept before a line end it would make the line read as
// another code page's.
std::string WithoutCutCharacter(std::string text);

// Whether a text holds a CR or an LF: no value written into Kaitel.ini or
// a saved game may, since every line of them ends at the first one.
bool HoldsLineEnd(std::string_view text);

// printf-style formatting into a text of any length.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Cuts a text to at most the given number of bytes without splitting a
// UTF-8 character.
std::string CutToBytes(const std::string& text, size_t bytes);

// The width of a text in the original's code page: a byte for ASCII and
// half-width kana, two for every other character (kana, kanji, and what
// CP932 lacks). Names are limited and padded by this width, so that the
// same names fit as in the original and the record columns stay aligned.
size_t Cp932Width(std::string_view text);
// Cuts a text to at most this width, never splitting a character.
std::string CutToCp932Width(const std::string& text, size_t width);
// Pads a text with blanks up to this width; a wider text stays as it is.
std::string PadToCp932Width(const std::string& text, size_t width);
