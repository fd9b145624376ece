// Conversion of text from the original platform's Japanese code page, with
// Windows' own table of it.
#include <windows.h>

#include <climits>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"

bool ConvertCp932ToUtf8(const std::string& text, std::string& converted)
{
    converted.clear();
    if (text.empty())
        return true;
    if (text.size() > INT_MAX)
        return false;
    // Single bytes that are no character of the code page, although this
    // system's table turns some of them into one: refused, as every other
    // build of the game refuses them, so that a file reads the same on all.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD)
            return false;
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC))
            ++i;  // the trail byte, checked by the table
    }
    const int size = static_cast<int>(text.size());
    // An invalid or cut-off sequence fails the whole text instead of
    // turning into a replacement character.
    const int length = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length) != length)
        return false;
    converted = Utf8Text(wide);
    return true;
}
