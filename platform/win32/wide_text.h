// The game's texts and paths are UTF-8 with "/" between names; Windows'
// wide calls take UTF-16 with "\". Every call of platform/win32/ converts
// at the call and back, so the game never meets either.
#pragma once

#include <string>

// UTF-8 to UTF-16; empty for invalid UTF-8, so that a name that cannot be
// what the player typed names no file at all.
std::wstring WideText(const std::string& text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8Text(const std::wstring& text);

// A game path for a wide call: converted as above, each "/" made "\".
std::wstring WidePath(const std::string& path);
// A path from a wide call in the game's form: "\" made "/", and the "\\?\"
// prefix of a final path dropped (for "\\?\UNC\server\share" the "//server/
// share" it stands for).
std::string GamePath(const std::wstring& path);
