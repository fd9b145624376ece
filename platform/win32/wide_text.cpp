/*
 * Converts strings between UTF-8 and UTF-16 with two system calls each, one to measure and one to
 * fill, and builds the path forms on top by swapping separators. Lengths are passed explicitly, so
 * embedded nulls survive. Empty, oversized or failing input gives an empty string.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

std::wstring WideText(const std::string& text)
{
    if (text.empty() || text.size() > INT_MAX)
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8Text(const std::wstring& text)
{
    if (text.empty() || text.size() > INT_MAX)
        return std::string();
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring WidePath(const std::string& path)
{
    std::wstring wide = WideText(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

std::string GamePath(const std::wstring& path)
{
    std::wstring plain = path;
    // The longer prefix is tested first, as the shorter one matches it too and would leave
    // "UNC\server\share".
    if (plain.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        plain.replace(0, 8, L"\\\\");
    else if (plain.compare(0, 4, L"\\\\?\\") == 0)
        plain.erase(0, 4);
    std::string text = Utf8Text(plain);
    // Safe byte by byte, since UTF-8 never uses the backslash's value inside a longer character.
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}
