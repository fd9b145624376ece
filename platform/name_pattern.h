// The file search's name patterns, the same on every system: "*" and "?"
// against a name, without regard to the case of ASCII letters (a system's
// own matching would also match its short 8.3 names, and differs from one
// to the next).
#pragma once

#include <cctype>

inline bool NameMatchesPattern(const char* pattern, const char* name)
{
    const auto lower = [](char c) { return char(std::tolower((unsigned char)c)); };
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && lower(*pattern) == lower(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}
