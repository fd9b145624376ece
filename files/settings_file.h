// Kaitel.ini: everything the game remembers between runs, as a value
// (Settings) read from the file's text and written back as text, and the
// lookups and the rewriting that the record tables share with the settings.
// Applying the settings to the window, and gathering them at exit, is
// window/settings_apply.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/happenings.h"
#include "engine/options.h"

constexpr int SettingsSoundCount = static_cast<int>(SoundEvent::Disappear) + 1;

// Everything of Kaitel.ini but the record tables, as the program takes it:
// the sections [system], [Special Number] and [Sound], their defaults, and
// the ranges the program plays with. Each field is named after its key.
struct Settings {
    // [system]. The sheet's size is fitted to the board, at the cell size,
    // only when the settings are applied.
    int32_t SheetSizeX = 16;
    int32_t SheetSizeY = 12;
    int32_t CellSize = 32;  // 4, 8, 16 or 32
    int32_t CellNo = 5;     // 3 to 5 as read; written as the game has it
    // The stored tile image, as stored; written as "(null)" when empty.
    std::string Bitmap;
    int32_t AnimIntrvl = 50;  // at least 5
    int32_t AnimMaxNo = 20;   // at most 32
    // The window's place (at most 32767 either way); not written while
    // WindowPlaced is false (a minimised window).
    bool WindowPlaced = true;
    int32_t FormLeft = 10;
    int32_t FormTop = 10;
    // The option ticks: ToolBar, ScoreBar, ScoreOption, the Bar Option
    // (BarOptionAuto and BarOptionShift, by the Bar Option rule), Campaign,
    // and from [Sound] Sound and BGM; the cell size and the kind count are
    // ticked as read, no sheet preset.
    OptionRecord Options;
    // The campaign's figures. A stored campaign resumes only while the stage
    // before the one in play (CampaignNo) lies within CampaignStage; its
    // seed CampaignTane is read only then. Written only during a campaign.
    int32_t CampaignNo = 0;
    int32_t CampaignRest = 5;
    int32_t CampaignStage = 10;
    int32_t CampaignTane = 0;
    double ScoreSum = 0;
    int32_t RestSum = 0;

    // [Special Number]: the entries N1 to N10 that are not empty, in order
    // (all of them are written).
    std::vector<std::string> SpecialNumbers;

    // [Sound]: the folder looked in first (Path; the program's folder
    // stands for its Sound/ subfolder), the file of each event indexed by
    // SoundEvent, and the music that BGM plays (MIDI).
    std::string SoundFolder;
    std::array<std::string, SettingsSoundCount> SoundFiles;
    std::string MidiPath;
};

// The settings the text holds; a null text (no file) gives the settings of
// a first start. programDirectory is the program's folder, the default of
// the sound folder. Reads nothing else.
Settings ReadSettings(const char* text, const std::string& programDirectory);
// The three settings sections as the program writes them, each line ending
// in LF and each section in an empty line.
std::string WriteSettings(const Settings& settings);
// True for a line that begins one of the sections WriteSettings writes.
bool StartsSettingsSection(const std::string& line);


// The settings file read whole; false (and an empty text) when it cannot be
// opened. Lines end in LF; a line written on the original platform (not
// UTF-8) comes converted from CP932, line by line.
bool ReadSettingsText(std::string& text);
// True when anything (even what cannot be read) stands at Kaitel.ini's name.
bool SettingsFileExists();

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
