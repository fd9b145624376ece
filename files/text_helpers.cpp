// Text helpers shared by the settings file, the record tables and the
// record dialogs.
#include "files/text_helpers.h"

#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

namespace {

// The length of the UTF-8 character at the start of text; 0 when it is not
// a well-formed one, -1 when the text ends inside a character that is
// well-formed so far.
int Utf8CharacterLength(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if (size_t(k) >= text.size())
            return -1;
        const unsigned char next = bytes[k];
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// The code point of a well-formed character of this length.
unsigned CodePoint(std::string_view text, int length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (length == 1)
        return bytes[0];
    unsigned value = bytes[0] & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        value = (value << 6) | (bytes[k] & 0x3F);
    return value;
}

size_t CharacterWidth(unsigned codePoint)
{
    if (codePoint < 0x80)
        return 1;
    // Half-width katakana are single bytes in CP932.
    if (codePoint >= 0xFF61 && codePoint <= 0xFF9F)
        return 1;
    return 2;
}

// Steps over the text character by character; a byte that starts no
// well-formed character counts as one character of width 1.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit)
{
    size_t i = 0;
    while (i < text.size()) {
        const int length = Utf8CharacterLength(text.substr(i));
        if (length <= 0) {
            if (!visit(i, size_t(1), size_t(1)))
                return;
            ++i;
            continue;
        }
        if (!visit(i, size_t(length), CharacterWidth(CodePoint(text.substr(i), length))))
            return;
        i += size_t(length);
    }
}

}  // namespace

bool IsUtf8(std::string_view text, Utf8Tail tail)
{
    size_t i = 0;
    while (i < text.size()) {
        const int length = Utf8CharacterLength(text.substr(i));
        if (length == 0)
            return false;
        if (length < 0)
            return tail == Utf8Tail::CutTailAllowed;
        i += size_t(length);
    }
    return true;
}

bool HoldsLineEnd(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string LineAsUtf8(std::string_view line, Utf8Tail tail)
{
    if (IsUtf8(line, tail))
        return std::string(line);
    std::string converted;
    if (ConvertCp932ToUtf8(std::string(line), converted))
        return converted;
    if (tail == Utf8Tail::CutTailAllowed)
        return std::string(line);
    std::string ascii(line);
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return ascii;
}

std::string TextAsUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Only a last line without its line end can be cut off by the end
        // of the file.
        const bool ended = end != std::string_view::npos;
        end = ended ? end + 1 : text.size();
        const std::string_view line = text.substr(start, end - start);
        if (IsUtf8(line, Utf8Tail::MustBeWhole))
            result += line;
        else if (!ended && IsUtf8(line, Utf8Tail::CutTailAllowed))
            result += WithoutCutCharacter(std::string(line));
        else
            result += LineAsUtf8(line, Utf8Tail::MustBeWhole);
        start = end;
    }
    return result;
}

std::string WithoutCutCharacter(std::string text)
{
    if (IsUtf8(text, Utf8Tail::MustBeWhole) || !IsUtf8(text, Utf8Tail::CutTailAllowed))
        return text;
    size_t cut = text.size();
    while (cut > 0 && (static_cast<unsigned char>(text[cut - 1]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut > 0 ? cut - 1 : 0);
    return text;
}

std::string FormatText(const char* format, ...)
{
    char small[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0)
        return std::string();
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string CutToBytes(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    size_t cut = bytes;
    // Never end inside a character: step back over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

size_t Cp932Width(std::string_view text)
{
    size_t width = 0;
    ForEachCharacter(text, [&](size_t, size_t, size_t w) {
        width += w;
        return true;
    });
    return width;
}

std::string CutToCp932Width(const std::string& text, size_t width)
{
    size_t used = 0;
    size_t end = 0;
    ForEachCharacter(text, [&](size_t at, size_t length, size_t w) {
        if (used + w > width)
            return false;
        used += w;
        end = at + length;
        return true;
    });
    return text.substr(0, end);
}

std::string PadToCp932Width(const std::string& text, size_t width)
{
    const size_t used = Cp932Width(text);
    return used >= width ? text : text + std::string(width - used, ' ');
}
