// Kaitel.ini: everything the game remembers between runs, and the lookups
// and the rewriting that the record tables share with the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

void LoadSettings();
// The exit's one write of Kaitel.ini: the settings sections first, and the
// record tables still to be written (RecordTablesToWrite) at the end, in one
// rewrite. When it cannot be made, the temporary-file error is shown and the
// file stays as it was.
void SaveSettings();
// A chosen file or folder name that no line of Kaitel.ini can hold (one
// with a line end in it) is refused: after the Message sound an error box
// says so, and the result is true; the choice is then dropped. False, and
// nothing shown, for any other name.
bool RefuseNameWithLineEnd(const std::string& name);

// The settings file read whole; false (and an empty text) when it cannot be
// opened. Lines end in LF; a line written on the original platform (not
// UTF-8) comes converted from CP932, line by line.
bool ReadSettingsText(std::string& text);

// Lookups in the whole file text. A null text gives the default. The section
// is the bare name (system, Sound); the tag of GetIniString is the bare name
// or the name in brackets ("[Sound]"). Only the section's own header counts,
// at the start of a line, and a key is looked for up to the next section
// header: files the program writes read as they always did, and a record or
// a value holding a key or a section name is never taken for a setting. GetIniString's value is at most 1023 bytes, cut so that no
// character is split.
int32_t GetIniInt(const char* text, const std::string& section, const std::string& key, int32_t fallback);
double GetIniDouble(const char* text, const std::string& section, const std::string& key, double fallback);
std::string GetIniString(const char* text, const std::string& tag, const std::string& key, const char* fallback);

// Rewrites Kaitel.ini in one step (ReplaceFile): the old file's lines
// before its first section, then head, then the rest of the old file's lines
// except the stretches that a line for which skipStarts is true begins (up
// to, not including, the next line that begins with "["), then tail. Lines
// are carried over whole, however long, and each ends in a line end. The
// new file replaces the old one only once it is complete and on the disk,
// so an interrupted write never destroys the old file. A Kaitel.ini that is
// a link to a regular file has the file it names rewritten, in that file's
// folder; a read-only one, a folder, or a link to anything else is left
// alone (NoTemporaryFile). head, tail and the lines handed to skipStarts
// end their lines in LF; on disk every line ends in CR LF.
enum class SettingsRewrite {
    Done,
    NoTemporaryFile,  // the new file could not be made, written or put in place; nothing changed
    NoOldFile,        // Kaitel.ini could not be opened (written only when allowed)
};
SettingsRewrite RewriteSettingsFile(const std::string& head, const std::function<bool(const std::string&)>& skipStarts,
                                    const std::string& tail, bool writeWithoutOldFile);
