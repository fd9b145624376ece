// Kaitel.ini: everything the game remembers between runs, and the lookups
// and the rewriting that the record tables share with the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

void LoadSettings();
void SaveSettings();
// True when a file exists at the path.
bool FileExists(const std::string& path);

// The settings file read whole; false (and an empty text) when it cannot be
// opened. Lines end in LF; a file written on the original platform (not
// UTF-8) comes converted from CP932.
bool ReadSettingsText(std::string& text);

// Lookups in the whole file text. A null text gives the default. The section
// is the bare name (system, Sound); the tag of GetIniString is searched
// literally. GetIniString's value is at most 1023 bytes, cut so that no
// character is split.
int32_t GetIniInt(const char* text, const std::string& section, const std::string& key, int32_t fallback);
double GetIniDouble(const char* text, const std::string& section, const std::string& key, double fallback);
std::string GetIniString(const char* text, const std::string& tag, const std::string& key, const char* fallback);

// Rewrites Kaitel.ini through Kaitel.tmp in the program's folder: first head,
// then the old file's lines (read in pieces of at most 1023 bytes) except the
// stretches that a line for which skipStarts is true begins (up to, not
// including, the next line that begins with "["), then tail. The new file
// replaces the old one only once it is complete, so an interrupted write
// never destroys the old file. head, tail and the pieces handed to
// skipStarts end their lines in LF; on disk every line ends in CR LF.
enum class SettingsRewrite {
    Done,
    NoTemporaryFile,  // Kaitel.tmp could not be created or written; nothing changed
    NoOldFile,        // Kaitel.ini could not be opened (written only when allowed)
};
SettingsRewrite RewriteSettingsFile(const std::string& head, const std::function<bool(const std::string&)>& skipStarts,
                                    const std::string& tail, bool writeWithoutOldFile);
