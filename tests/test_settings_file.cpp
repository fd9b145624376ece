// Kaitel.ini: the key lookups on hand-written texts, what a start makes of a
// file, what an exit writes, the sections of other Parts carried over, and
// files that are empty, binary, huge or cut off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "dialogs/game_number_dialog.h"
#include "engine/game_state.h"
#include "files/record_tables.h"
#include "window/settings_apply.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "sound/background_music.h"
#include "sound/sound_events.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/shell.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"

#include <sys/stat.h>

namespace {

// Joined without a separator, so ProgramDirectory has to end in a slash. The path is worked out
// anew at each call and follows a test that changes ProgramDirectory for a while.
std::string SettingsPath()
{
    return ProgramDirectory + "Kaitel.ini";
}

// Binary mode keeps CR, LF and NUL bytes just as the test spells them, and truncation drops
// whatever the file held before. The stream closes when the function returns, so a LoadSettings
// that follows finds the bytes in place.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that can't be opened reads as an empty string, because the stream iterator is at its end
// at once. Where "missing" must be told from "empty", the tests ask std::filesystem as well.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// LF line ends as they stand on disk.
std::string OnDisk(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Only the LF is looked at, so the text passed in must not hold CR LF already: "a\n"
        // becomes "a\r\n", but "a\r\n" would become "a\r\r\n".
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Compares two file texts; on a difference shows where it begins rather
// than both texts whole.
testing::AssertionResult SameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    // After the loop this is the first differing byte or, when one text is the beginning of the
    // other, the length of the shorter one.
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Begins up to 40 bytes ahead of the difference without going below 0: a difference at byte
    // 100 shows bytes 60 to 139 of both texts. The start is never past the end of either text, so
    // substr cannot throw.
    const size_t from = at < 40 ? 0 : at - 40;
    return testing::AssertionFailure() << "texts of " << actual.size() << " and " << expected.size()
                                       << " bytes differ at byte " << at << ": actual \""
                                       << actual.substr(from, 80) << "\", expected \"" << expected.substr(from, 80)
                                       << "\"";
}

// The temporary files a rewrite left in a folder: none once it is over.
std::vector<std::string> TemporaryFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // Looks at the folder itself and not at its subfolders, so a test that works in two folders
    // has to ask for each.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order; sorting lets callers compare the
    // result with a plain list.
    std::sort(names.begin(), names.end());
    return names;
}

// Starts the program, then puts the file in place and reads it, the order all callers count on:
// the bytes under test are written last before LoadSettings. The pending events are handled before
// returning, so window position and visibility can be checked straight away.
void LoadFrom(const std::string& fileBytes)
{
    StartProgramForTest();
    WriteBytes(SettingsPath(), fileBytes);
    LoadSettings();
    ProcessPendingEvents();
}

// Writes the file the way the exit does and returns its bytes, CR LF included. The file on disk is
// replaced, so a LoadSettings after this reads what was just written. A save that fails isn't
// noticed here; tests of failures call SaveSettings themselves and look at the message box log.
std::string SaveAndRead()
{
    SaveSettings();
    return ReadBytes(SettingsPath());
}

// What follows the three settings sections of a file SaveSettings wrote:
// everything after the empty line that ends [Sound].
std::string CarriedOver(const std::string& file)
{
    // The line ends on both sides make sure that a whole header line is found and not the word
    // inside a value. The first match is the section SaveSettings wrote, as the carried sections
    // come after it.
    const size_t sound = file.find("\r\n[Sound]\r\n");
    // The texts returned on failure name the cause and show up in the caller's comparison, so no
    // separate error path is needed.
    if (sound == std::string::npos)
        return "<no [Sound] section>";
    // The search begins at the "[" of the header, past the two bytes of the line end before it. In
    // "\r\n[Sound]\r\nMIDI=\r\n\r\n[S8x6(3)]" the four bytes after "MIDI=" match, and the result
    // begins at "[S8x6(3)]".
    const size_t end = file.find("\r\n\r\n", sound + 2);
    if (end == std::string::npos)
        return "<[Sound] not closed>";
    return file.substr(end + 4);
}

// ---------------------------------------------------------------------------
// Lookups

struct IntCase {
    const char* Name;
    const char* Text;
    // Given as a bare word, although the header in Text stands in brackets.
    const char* Section;
    const char* Key;
    int32_t Expected;  // with the default 555
};

// Each row is one lookup in a text of its own. 555 occurs in none of the texts, so getting it back
// means the key was not found, while 0 means the key was found but no digit followed its "=".
TEST(SettingsLookups, IntegersFollowTheKeyRules)
{
    // The first line that begins with the key's name settles the matter: with "CellNoX=9" ahead of
    // "CellNo=4" the lookup stops at the longer key, misses its "=" and gives the default. A line
    // such as "xCellNo=4" doesn't begin with the name and is merely passed over.
    const IntCase cases[] = {
        {"plain", "[system]\nCellNo=4\n", "system", "CellNo", 4},
        {"blanks and tabs around =", "[system]\nCellNo \t=\t  4\n", "system", "CellNo", 4},
        {"CR LF line ends", "[system]\r\nCellSize=16\r\nCellNo=4\r\n", "system", "CellNo", 4},
        {"longer key met first", "[system]\nCellNoX=9\nCellNo=4\n", "system", "CellNo", 555},
        {"minus sign reads 0", "[system]\nFormLeft=-30\n", "system", "FormLeft", 0},
        {"plus sign reads 0", "[system]\nFormLeft=+30\n", "system", "FormLeft", 0},
        {"digits up to the first other byte", "[system]\nAnimIntrvl=12ms\n", "system", "AnimIntrvl", 12},
        {"empty value reads 0", "[system]\nAnimIntrvl=\nAnimMaxNo=3\n", "system", "AnimIntrvl", 0},
        {"too many digits give the largest", "[system]\nRestSum=99999999999999999999\n", "system", "RestSum",
         INT32_MAX},
        {"key not at line start passed over", "[system]\nxCellNo=4\nCellNo=3\n", "system", "CellNo", 3},
        {"key only inside a line", "[system]\nA CellNo=4\n", "system", "CellNo", 555},
        // The search ends at the next section header: a record named like a
        // setting is not one.
        {"not found in a later section", "[system]\nA=1\n\n[Other]\nCellNo=4\n", "system", "CellNo", 555},
        {"a record named like a key", "[system]\nA=1\n\n[S8x6(3)]\nFormLeft=300 (24/01/02 03:04:05)=5\n\n",
         "system", "FormLeft", 555},
        {"a key before the next section", "[system]\nA=1\nFormLeft=300\n[S8x6(3)]\n", "system", "FormLeft", 300},
        {"line before the header not seen", "CellNo=4\n[system]\nA=1\n", "system", "CellNo", 555},
        {"first header decides", "[system]\nA=1\n[system]\nCellNo=2\n", "system", "CellNo", 555},
        {"first header decides, its key found", "[system]\nCellNo=3\n[system]\nCellNo=2\n", "system", "CellNo",
         3},
        // A header counts only at the start of a line.
        {"header inside a value is none", "[Sound]\nPath=[system]\nCellNo=7\n", "system", "CellNo", 555},
        {"header inside a record name is none",
         "[S8x6(3)]\n [system] (24/01/02 03:04:05)=5\nCellNo=7\n\n[system]\nCellNo=4\n", "system", "CellNo", 4},
        {"section names are case-sensitive", "[System]\nCellNo=4\n", "system", "CellNo", 555},
        {"key names are case-sensitive", "[system]\ncellno=4\n", "system", "CellNo", 555},
        {"no = after the key", "[system]\nCellNo 4\n", "system", "CellNo", 555},
        {"no section", "CellNo=4\n", "system", "CellNo", 555},
        {"section without a newline at the end", "[system]\nCellNo=4", "system", "CellNo", 4},
        {"the Sound switch in its section", "[Sound]\nSound=1\nBGM=0\n", "Sound", "Sound", 1},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(GetIniInt(c.Text, c.Section, c.Key, 555), c.Expected) << c.Name;
    // Without any text the lookup gives the default, just as for a missing key.
    EXPECT_EQ(GetIniInt(nullptr, "system", "CellNo", 555), 555) << "no text";
}

struct DoubleCase {
    const char* Name;
    const char* Value;  // the rest of the line "ScoreSum="
    double Expected;
};

// The value is the longest run of digits, points and signs after the blanks, and only that run is
// converted. "1e5" therefore gives 1, since "e" ends the run, and "+-5" gives 0, since the whole
// run is no number. The default 99 is no row's result, so it would show a key that was missed.
TEST(SettingsLookups, FloatingPointRunsOfDigitsPointsAndSigns)
{
    const DoubleCase cases[] = {
        {"decimal", "1234.6", 1234.6},
        {"blank before", " \t12.5", 12.5},
        {"minus sign taken", "-12.5", -12.5},
        {"plus sign taken", "+7", 7},
        {"second point ends the number", "1.2.3", 1.2},
        {"two signs read 0", "+-5", 0},
        {"exponent is not part of the run", "1e5", 1},
        {"point alone", ".", 0},
        {"leading point", ".25", 0.25},
        {"empty", "", 0},
        {"letters", "abc", 0},
    };
    for (const DoubleCase& c : cases) {
        const std::string text = std::string("[system]\nScoreSum=") + c.Value + "\n";
        EXPECT_DOUBLE_EQ(GetIniDouble(text.c_str(), "system", "ScoreSum", 99), c.Expected) << c.Name;
    }
    // A 1 with 400 zeros is 1e400, above the largest double of about 1.8e308. It becomes infinity
    // here, whereas the integer lookup stops at INT32_MAX.
    const std::string huge = "[system]\nScoreSum=1" + std::string(400, '0') + "\n";
    EXPECT_TRUE(std::isinf(GetIniDouble(huge.c_str(), "system", "ScoreSum", 99)));
    EXPECT_DOUBLE_EQ(GetIniDouble("[system]\nRestSum=1\n", "system", "ScoreSum", 99), 99) << "missing";
}

struct StringCase {
    const char* Name;
    // Held as std::string because several rows build their text by concatenation; a plain pointer
    // into such a temporary would dangle once the table is set up.
    std::string Text;
    // With or without brackets: "Sound" and "[Sound]" both stand for the section header, and rows
    // with the same text check that they give the same value.
    const char* Tag;
    const char* Key;
    // May be null, which makes a missing key read as the empty text.
    const char* Default;
    std::string Expected;
};

// Besides the rules for tags and keys, the rows fix where a value ends: at CR, LF or the end of
// the text, with trailing blanks kept, and after 1023 bytes at most.
TEST(SettingsLookups, TextsFollowTheTagAndResumeRules)
{
    // Two characters of three and four bytes, used to set the 1023-byte limit in the middle of a
    // character and just behind one.
    const std::string utf8Three = "\xE3\x81\x82";         // あ
    const std::string utf8Four = "\xF0\x9F\x8E\xB5";      // a musical note
    // The cut never leaves half a character. 1022 letters and a three-byte character make 1025
    // bytes, so the character goes and 1022 remain; 1020 letters and the same character make
    // exactly 1023 and are kept; 1021 letters and a four-byte character make 1025, so 1021 remain.
    const StringCase cases[] = {
        {"Score before HighScore", "[Sound]\nScore=a.wav\nHighScore=b.wav\n", "Sound", "Score", "d", "a.wav"},
        {"HighScore after Score", "[Sound]\nScore=a.wav\nHighScore=b.wav\n", "Sound", "HighScore", "d", "b.wav"},
        // Keys are met only at the start of a line, in their own section.
        {"Score never met inside HighScore", "[Sound]\nHighScore=b.wav\nScore=a.wav\n", "Sound", "Score", "d",
         "a.wav"},
        {"nor in a section of a longer name", "[Sound]\nHighScore=b.wav\n[Sound2]\nScore=c.wav\n", "Sound", "Score",
         "d", "d"},
        {"value ends at CR", "[Sound]\r\nPath=/x/\r\nStart=y\r\n", "Sound", "Path", "d", "/x/"},
        {"blanks around = skipped, trailing kept", "[Sound]\nPath \t=\t /x/ \n", "Sound", "Path", "d", "/x/ "},
        {"empty value", "[Sound]\nSelect=\nDisappear=z\n", "Sound", "Select", "d", ""},
        {"value to the end of the text", "[Sound]\nMIDI=/m.mid", "[Sound]", "MIDI", "d", "/m.mid"},
        {"no = after the key", "[Sound]\nPath /x/\n", "Sound", "Path", "d", "d"},
        {"no default is the empty text", "[Sound]\nStart=a\n", "Sound", "Click", nullptr, ""},
        {"only the header counts, bare word", "Sound\nMIDI=a\n[Sound]\nMIDI=b\n", "Sound", "MIDI", "d", "b"},
        {"only the header counts, brackets", "Sound\nMIDI=a\n[Sound]\nMIDI=b\n", "[Sound]", "MIDI", "d", "b"},
        {"a header inside a line is none", "x[Sound]\nMIDI=a\n", "[Sound]", "MIDI", "d", "d"},
        {"bare word inside a value", "[system]\nBitmap=/home/Sound/t.bmp\n\n[Sound]\nPath=/p/\n", "Sound", "Path", "d",
         "/p/"},
        {"key before the tag not seen", "Path=/x/\n[Sound]\n", "Sound", "Path", "d", "d"},
        // A key is looked for up to the next section header, then at the next
        // occurrence of the tag.
        {"a record named like a key is none", "[Special Number]\n\n[S8x6(3)]\nN1=7 (x)=5\n", "Special Number", "N1",
         nullptr, ""},
        {"the section found, a key beyond it is none, whatever follows",
         "[Special Number]\n\n[X]\nCa[Special Number]\nN1=7\n", "Special Number", "N1", nullptr, ""},
        {"a key of another section is none", "[system]\nBitmap=/Sound/a.bmp\n\n[Other]\nPath=/no/\n\n[Sound]\nPath=/p/\n",
         "Sound", "Path", "d", "/p/"},
        {"N1 met as N10", "[Special Number]\nN10=ten\n", "Special Number", "N1", nullptr, ""},
        {"no tag", "[system]\nBitmap=a\n", "Special Number", "N1", "d", "d"},
        {"long value cut to 1023 bytes", "[Special Number]\nN1=" + std::string(1500, 'a') + "\n", "Special Number",
         "N1", nullptr, std::string(1023, 'a')},
        {"cut before a split character", "[Special Number]\nN1=" + std::string(1022, 'a') + utf8Three + "b\n",
         "Special Number", "N1", nullptr, std::string(1022, 'a')},
        {"character that just fits kept", "[Special Number]\nN1=" + std::string(1020, 'a') + utf8Three + "b\n",
         "Special Number", "N1", nullptr, std::string(1020, 'a') + utf8Three},
        {"four-byte character split", "[Special Number]\nN1=" + std::string(1021, 'a') + utf8Four + "\n",
         "Special Number", "N1", nullptr, std::string(1021, 'a')},
    };
    for (const StringCase& c : cases)
        EXPECT_EQ(GetIniString(c.Text.c_str(), c.Tag, c.Key, c.Default), c.Expected) << c.Name;
    EXPECT_EQ(GetIniString(nullptr, "Sound", "Path", "fallback"), "fallback") << "no text";
    // A tag that runs straight into the key could find the same key again
    // and again; the lookup must end.
    EXPECT_EQ(GetIniString("xA=1\n", "xA", "A", "d"), "d");
    // Key and tag are the same word here. The one between the brackets belongs to the header and
    // isn't a key line, so the default comes back.
    EXPECT_EQ(GetIniString("[Sound]", "Sound", "Sound", "d"), "d");
}

// ---------------------------------------------------------------------------
// A first start

TEST(SettingsFile, NoFileGivesTheDefaultsAndWritesEveryKey)
{
    StartProgramForTest();
    // Removed after the program start and just before the load, so that LoadSettings surely meets
    // a folder without Kaitel.ini.
    std::filesystem::remove(SettingsPath());
    LoadSettings();
    ProcessPendingEvents();

    EXPECT_EQ(Game.SheetSizeX, 16);
    EXPECT_EQ(Game.SheetSizeY, 12);
    EXPECT_EQ(Game.CellSize, 32);
    EXPECT_EQ(Game.CellNo, 5);
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_TRUE(BitmapPath.empty());
    EXPECT_TRUE(IsMenuCommandChecked(CmdCellNormal));
    EXPECT_TRUE(IsMenuCommandChecked(CmdKinds5));
    EXPECT_TRUE(IsMenuCommandChecked(CmdToolBar));
    EXPECT_TRUE(IsMenuCommandChecked(CmdScoreBar));
    EXPECT_TRUE(IsToolbarVisible());
    EXPECT_TRUE(IsScoreBarVisible());
    // The submenu is open only while a bar is hidden; the row "ToolBar 0 enables Bar Option"
    // further down checks the other side.
    EXPECT_FALSE(IsSubMenuEnabled(OptionMenuPosition, BarOptionMenuPosition)) << "Bar Option grey";
    // Neither Auto nor Shift is ticked while both bars show, although the file written below has
    // BarOptionShift=1.
    EXPECT_FALSE(IsMenuCommandChecked(CmdAuto));
    EXPECT_FALSE(IsMenuCommandChecked(CmdShift));
    EXPECT_EQ(MainWindowPosition().X, 10);
    EXPECT_EQ(MainWindowPosition().Y, 10);
    EXPECT_FALSE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_FALSE(IsMenuCommandChecked(CmdScoreOption));
    EXPECT_FALSE(IsMenuCommandChecked(CmdSound));
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
    EXPECT_EQ(Game.CampaignRest, 5);
    EXPECT_EQ(Game.CampaignStage, 10);
    EXPECT_EQ(Game.CampaignTane, 0);
    EXPECT_EQ(Game.ScoreSum, 0);
    EXPECT_EQ(Game.RestSum, 0);
    EXPECT_EQ(AnimIntrvl, 50);
    EXPECT_EQ(AnimMaxNo, 20);
    EXPECT_EQ(SoundFolder, ProgramDirectory + "Sound/");
    // In the order of the SoundEvent numbers, which isn't the order of the keys in the file:
    // HighScore is number 2 and Score number 3, while [Sound] lists Score first. Select and
    // Disappear have no sound by default.
    const char* files[SoundEventCount] = {"tada.wav", "pin.wav", "tada.wav", "tada.wav",
                                          "tada.wav", "ding.wav", "",         ""};
    for (int i = 0; i < SoundEventCount; ++i)
        EXPECT_EQ(SoundFiles[i], files[i]) << "sound event " << i;
    EXPECT_EQ(MidiPath, "");

    // Taken from the program's own list, so the test doesn't depend on how many numbers are in it.
    // The list counts from 0 and the keys from N1.
    std::string specialNumbers;
    for (size_t i = 0; i < SpecialNumberEntries().size(); ++i)
        specialNumbers += "N" + std::to_string(i + 1) + "=" + SpecialNumberEntries()[i] + "\n";
    // The whole file is compared, so a key that is added, dropped or moved shows here. An empty
    // tile path is written as "(null)", and with Campaign=0 the lines CampaignNo to RestSum are
    // left out.
    const std::string expected = OnDisk(
        "[system]\n"
        "SheetSizeX=16\nSheetSizeY=12\nCellSize=32\nCellNo=5\nBitmap=(null)\nAnimIntrvl=50\nAnimMaxNo=20\n"
        "FormTop=10\nFormLeft=10\nScoreBar=1\nToolBar=1\nScoreOption=0\nBarOptionAuto=0\nBarOptionShift=1\n"
        "Campaign=0\n"
        "\n"
        "[Special Number]\n" +
        specialNumbers +
        "\n"
        "[Sound]\n"
        "Sound=0\nBGM=0\nPath=" +
        ProgramDirectory +
        "Sound/\n"
        "Start=tada.wav\nClick=pin.wav\nScore=tada.wav\nHighScore=tada.wav\nCampaignClear=tada.wav\n"
        "Message=ding.wav\nSelect=\nDisappear=\nMIDI=\n"
        "\n");
    EXPECT_EQ(SaveAndRead(), expected);
    EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());
}

// ---------------------------------------------------------------------------
// What a start makes of the stored values

struct StartCase {
    const char* Name;
    // Keys that aren't given keep their defaults, so a row names just the ones it is about.
    const char* System;  // the lines of [system]
    // A function and not a value, because it has to be called after LoadFrom has read the row's
    // file.
    std::function<int()> Actual;
    int Expected;
};

// Checks what becomes of values that are out of range or depend on one another. Every row is
// loaded from a file of its own holding nothing but [system], and after each one the sheet must
// still be of a size that can be drawn.
TEST(SettingsFile, StoredValuesAreBroughtIntoRange)
{
    // The casts bring fields of different widths to the one int type that the table compares.
    const auto cellSize = [] { return int(Game.CellSize); };
    const auto columns = [] { return int(Game.SheetSizeX); };
    const auto rows = [] { return int(Game.SheetSizeY); };
    const auto kinds = [] { return int(Game.CellNo); };
    const auto campaign = [] { return int(IsMenuCommandChecked(CmdCampaign)); };
    // CellSize goes up to the next of 4, 8, 16 and 32, with 32 as the top. The sheet is held
    // between 256 by 192 and 800 by 640 pixels: at cell size 32 that makes 8 to 25 columns, at 4
    // up to 160 rows. CellNo passes through a signed byte before its range check, so 260 becomes 4
    // and is kept. A campaign resumes up to one stage past CampaignStage: 11 with 10 does, 12
    // doesn't.
    const StartCase cases[] = {
        {"CellSize 20 reads 32", "CellSize=20\n", cellSize, 32},
        {"CellSize 5 reads 8", "CellSize=5\n", cellSize, 8},
        {"CellSize 0 reads 4", "CellSize=0\n", cellSize, 4},
        {"CellSize 9 reads 16", "CellSize=9\n", cellSize, 16},
        {"CellSize 16 ticks its command", "CellSize=16\n", [] { return int(IsMenuCommandChecked(CmdCellSmall)); }, 1},
        {"one cell size ticked", "CellSize=8\n",
         [] {
             // Counts the ticks over the whole range of cell size commands, whose numbers must be
             // consecutive for this loop. A total of 1 shows that choosing one size took the tick
             // from the others.
             int ticked = 0;
             for (int id = CmdCellNormal; id <= CmdCellMicro; ++id)
                 ticked += IsMenuCommandChecked(id);
             return ticked;
         },
         1},
        {"SheetSizeX 4 at 32 gives 8", "SheetSizeX=4\nCellSize=32\n", columns, 8},
        {"SheetSizeY 2 at 16 gives 12", "SheetSizeY=2\nCellSize=16\n", rows, 12},
        {"SheetSizeX huge at 32 gives 25", "SheetSizeX=99999999999\nCellSize=32\n", columns, 25},
        {"SheetSizeY huge at 4 gives 160", "SheetSizeY=4000000\nCellSize=4\n", rows, 160},
        {"custom size kept", "SheetSizeX=30\nSheetSizeY=20\nCellSize=16\n", columns, 30},
        {"AnimMaxNo 100 gives 32", "AnimMaxNo=100\n", [] { return AnimMaxNo; }, 32},
        {"AnimIntrvl 1 gives 5", "AnimIntrvl=1\n", [] { return AnimIntrvl; }, 5},
        {"CellNo 2 gives 3", "CellNo=2\n", kinds, 3},
        {"CellNo 9 gives 5", "CellNo=9\n", kinds, 5},
        {"CellNo kept in a signed byte", "CellNo=260\n", kinds, 4},
        {"CellNo 3 ticks its command alone", "CellNo=3\n",
         [] { return int(IsMenuCommandChecked(CmdKinds3) && !IsMenuCommandChecked(CmdKinds4) && !IsMenuCommandChecked(CmdKinds5)); },
         1},
        {"FormLeft with a minus sign reads 0", "FormLeft=-30\nFormTop=40\n", [] { return MainWindowPosition().X; },
         0},
        {"FormTop taken", "FormLeft=30\nFormTop=40\n", [] { return MainWindowPosition().Y; }, 40},
        {"ToolBar 0 ticks Auto", "ToolBar=0\n", [] { return int(IsMenuCommandChecked(CmdAuto)); }, 1},
        {"ToolBar 0 enables Bar Option", "ToolBar=0\n",
         [] { return int(IsSubMenuEnabled(OptionMenuPosition, BarOptionMenuPosition)); }, 1},
        {"ScoreBar 0 with BarOptionAuto 0 ticks Shift", "ScoreBar=0\nBarOptionAuto=0\n",
         [] { return int(IsMenuCommandChecked(CmdShift) && !IsMenuCommandChecked(CmdAuto)); }, 1},
        {"ScoreBar 0 hides the score bar", "ScoreBar=0\n", [] { return int(IsScoreBarVisible()); }, 0},
        {"both bars on: BarOptionAuto 0 not read", "BarOptionAuto=0\n",
         [] { return int(IsMenuCommandChecked(CmdShift)); }, 0},
        {"ScoreOption restored", "ScoreOption=1\n", [] { return int(IsMenuCommandChecked(CmdScoreOption)); }, 1},
        {"CampaignNo 4 restores the campaign", "Campaign=1\nCampaignNo=4\n", campaign, 1},
        {"the stored stage is played again", "Campaign=1\nCampaignNo=4\n", [] { return int(Game.Tane); }, 4},
        {"CampaignTane restored with the campaign", "Campaign=1\nCampaignNo=4\nCampaignTane=77\n",
         [] { return int(Game.CampaignTane); }, 77},
        {"CampaignNo 12 past CampaignStage 10", "Campaign=1\nCampaignNo=12\nCampaignStage=10\n", campaign, 0},
        {"CampaignNo 11 with CampaignStage 10 still resumes", "Campaign=1\nCampaignNo=11\nCampaignStage=10\n", campaign, 1},
        {"no CampaignTane outside a campaign", "Campaign=0\nCampaignNo=4\nCampaignTane=77\n",
         [] { return int(Game.CampaignTane); }, 0},
        {"CampaignRest taken", "CampaignRest=9\n", [] { return int(Game.CampaignRest); }, 9},
        {"RestSum taken", "RestSum=321\n", [] { return int(Game.RestSum); }, 321},
    };
    for (const StartCase& c : cases) {
        LoadFrom(std::string("[system]\n") + c.System);
        EXPECT_EQ(c.Actual(), c.Expected) << c.Name;
        // The sheet is always one the program can draw.
        EXPECT_TRUE(Game.CellSize == 4 || Game.CellSize == 8 || Game.CellSize == 16 || Game.CellSize == 32) << c.Name;
        // The same pixel limits for every row, including rows about other keys. At cell size 32
        // the corners are 25 by 20 cells (800 by 640) and 8 by 6 cells (256 by 192).
        EXPECT_LE(Game.SheetSizeX * Game.CellSize, 800) << c.Name;
        EXPECT_LE(Game.SheetSizeY * Game.CellSize, 640) << c.Name;
        EXPECT_GE(Game.SheetSizeX * Game.CellSize, 256) << c.Name;
        EXPECT_GE(Game.SheetSizeY * Game.CellSize, 192) << c.Name;
    }
    // Outside the table, because ScoreSum is a floating-point value and the table compares int.
    LoadFrom("[system]\nScoreSum=1234.6\n");
    EXPECT_DOUBLE_EQ(Game.ScoreSum, 1234.6);
}

TEST(SettingsFile, AStoredPositionNeverPutsTheWindowOutOfReach)
{
    StartProgramForTest();
    // The available geometry leaves out what panels and docks occupy, so a window moved to its
    // edge is not hidden behind them.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected places below are worked out from the primary screen alone. With a second screen
    // a position far to the right could be a visible one, and the rows would mean something else.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    struct Case {
        const char* Name;
        std::string System;
        bool Moved;
    };
    // A corner 100 pixels from the right edge leaves part of the window outside, as no sheet is
    // narrower than 256 pixels. It may stay there, since its corner and title bar can still be
    // reached.
    const std::string right = std::to_string(screen.right() - 100);
    // Only about five rows of pixels of the window would show, too little of the title bar to take
    // hold of, so this one has to be moved.
    const std::string bottom = std::to_string(screen.bottom() - 5);
    const Case cases[] = {
        {"a window that fits stays", "FormLeft=30\nFormTop=40\n", false},
        {"far to the right", "FormLeft=99999\nFormTop=40\n", true},
        {"far below", "FormLeft=30\nFormTop=99999\n", true},
        {"both", "FormLeft=99999\nFormTop=99999\n", true},
        {"partly off to the right, its corner on screen, stays", "FormLeft=" + right + "\nFormTop=40\n", false},
        {"only the edge of the title bar on screen", "FormLeft=30\nFormTop=" + bottom + "\n", true},
        {"larger than the screen, its corner on screen, stays", "FormLeft=10\nFormTop=10\nCellSize=32\n"
         "SheetSizeX=25\nSheetSizeY=20\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadFrom("[system]\n" + c.System);
        // The wanted position is read back from the row's own text, which keeps the two from
        // drifting apart. 9 and 8 are the lengths of "FormLeft=" and "FormTop=", and stoi stops at
        // the line end.
        const PlatformPoint stored = {std::stoi(c.System.substr(c.System.find("FormLeft=") + 9)),
                                      std::stoi(c.System.substr(c.System.find("FormTop=") + 8))};
        const PlatformPoint position = MainWindowPosition();
        // The frame the window system adds counts as part of the window.
        QSize size;
        // The main window is picked out by its object name, as other top-level widgets may exist.
        // If none matches, the size stays empty and the assertion below stops the test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "Kaitel32")
                size = widget->frameGeometry().size();
        ASSERT_FALSE(size.isEmpty());
        if (!c.Moved) {
            EXPECT_EQ(position.X, stored.X);
            EXPECT_EQ(position.Y, stored.Y);
            continue;
        }
        // Moved onto the screen, whole where it fits, and no further than
        // needed.
        const QRect window(QPoint(position.X, position.Y), size);
        // A window larger than the screen can't be contained in it; for that one only the corner
        // is checked.
        if (size.width() <= screen.width() && size.height() <= screen.height()) {
            EXPECT_TRUE(screen.contains(window)) << position.X << "," << position.Y;
        }
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a
        // window 300 wide may begin at 1620 at most, so that it ends on pixel 1919. The smaller of
        // this and the stored value means a coordinate that was fine already isn't touched.
        const int limitX = std::min(stored.X, screen.right() + 1 - size.width());
        const int limitY = std::min(stored.Y, screen.bottom() + 1 - size.height());
        // The limit is negative for a window wider than the screen. The position then stops at 0,
        // which keeps the upper left corner in view.
        EXPECT_EQ(position.X, std::max(limitX, 0));
        EXPECT_EQ(position.Y, std::max(limitY, 0));
        // The position the exit writes is the one on screen.
        const std::string file = SaveAndRead();
        // The exit has to store the corrected position, not the one the file had; otherwise every
        // start would have to move the window again.
        EXPECT_NE(file.find("FormLeft=" + std::to_string(position.X) + "\r\n"), std::string::npos);
    }
}

// Every key gets a name of its own, so two sound events mixed up between file and program can't go
// unseen.
TEST(SettingsFile, SoundSectionIsRead)
{
    LoadFrom("[Sound]\nSound=1\nBGM=0\nPath=/snd/\nStart=s.wav\nClick=c.wav\nScore=sc.wav\nHighScore=hs.wav\n"
             "CampaignClear=cc.wav\nMessage=m.wav\nSelect=se.wav\nDisappear=d.wav\nMIDI=/music/a.mid\n");
    EXPECT_TRUE(IsMenuCommandChecked(CmdSound));
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
    EXPECT_EQ(SoundFolder, "/snd/");
    // Indexed by the event and not by position, since the order in the file differs from that of
    // the events.
    EXPECT_EQ(SoundFiles[int(SoundEvent::Start)], "s.wav");
    EXPECT_EQ(SoundFiles[int(SoundEvent::Click)], "c.wav");
    EXPECT_EQ(SoundFiles[int(SoundEvent::Score)], "sc.wav");
    EXPECT_EQ(SoundFiles[int(SoundEvent::HighScore)], "hs.wav");
    EXPECT_EQ(SoundFiles[int(SoundEvent::CampaignClear)], "cc.wav");
    EXPECT_EQ(SoundFiles[int(SoundEvent::Message)], "m.wav");
    EXPECT_EQ(SoundFiles[int(SoundEvent::Select)], "se.wav");
    EXPECT_EQ(SoundFiles[int(SoundEvent::Disappear)], "d.wav");
    EXPECT_EQ(MidiPath, "/music/a.mid");

    // The program folder itself means its Sound folder.
    LoadFrom("[Sound]\nPath=" + ProgramDirectory + "\n");
    EXPECT_EQ(SoundFolder, ProgramDirectory + "Sound/");
}

// A whole file in CP932 must come out as UTF-8 in three places: the values taken by LoadSettings,
// the text ReadSettingsText returns, and the file written at the exit.
TEST(SettingsFile, FileFromTheOriginalPlatformIsConvertedFromCp932)
{
    // "日本語のメモ", "ソフト" (its second byte is "\"), a record name "太郎"
    // and half-width "ｶﾅ", in CP932.
    const std::string memo = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82";
    // The second byte of the first character is 0x5C, the code of a backslash. Code that goes
    // through the value byte by byte would take it for a path separator, so the text must be
    // converted before it is looked at.
    const std::string soft = "\x83\x5c\x83\x74\x83\x67";
    const std::string taro = "\x91\xbe\x98\x59";
    const std::string kana = "\xb6\xc5";
    // Loading adds to the list of special numbers and doesn't clear it, so the test counts from
    // the size before the load.
    const size_t before = SpecialNumberEntries().size();
    LoadFrom("[system]\r\nCellNo=4\r\n\r\n[Special Number]\r\nN1=123 " + memo + "\r\n\r\n[Sound]\r\nPath=/" + soft +
             "/\r\n\r\n[S16x12(4)]\r\n1=" + taro + kana + "\r\n");
    ASSERT_EQ(SpecialNumberEntries().size(), before + 1);
    EXPECT_EQ(SpecialNumberEntries().back(), "123 日本語のメモ");
    EXPECT_EQ(SoundFolder, "/ソフト/");
    EXPECT_EQ(Game.CellNo, 4);

    std::string text;
    // This text has LF alone, whatever the file has; the CR is added again on writing.
    ASSERT_TRUE(ReadSettingsText(text));
    EXPECT_NE(text.find("[S16x12(4)]\n1=太郎ｶﾅ\n"), std::string::npos) << "converted, line ends LF";

    // Rewritten, the whole file is UTF-8, the carried-over section too.
    const std::string file = SaveAndRead();
    EXPECT_NE(file.find("N" + std::to_string(before + 1) + "=123 日本語のメモ\r\n"), std::string::npos);
    EXPECT_EQ(CarriedOver(file), "[S16x12(4)]\r\n1=太郎ｶﾅ\r\n");
}

// ---------------------------------------------------------------------------
// The exit

TEST(SettingsFile, RoundTripKeepsEveryOption)
{
    // Values that differ from the defaults, so that reading them back proves they came from the
    // file. ToolBar=0 matters for the tick of Shift further down: with both bars showing, the bar
    // option would not be restored.
    LoadFrom("[system]\nSheetSizeX=20\nSheetSizeY=15\nCellSize=16\nCellNo=4\nToolBar=0\nBarOptionAuto=0\n"
             "AnimIntrvl=70\nAnimMaxNo=24\nFormTop=60\nFormLeft=50\n");
    ASSERT_EQ(Game.SheetSizeX, 20);
    ASSERT_EQ(Game.CellSize, 16);
    SetOptionTick(CmdSound, true);
    SetOptionTick(CmdScoreOption, true);
    SetOptionTick(CmdCampaign, true);
    // The stage being played is what the file stores as CampaignNo, hence CampaignNo=6 below.
    Game.Tane = 6;
    Game.CampaignRest = 7;
    Game.CampaignStage = 20;
    Game.CampaignTane = 123;
    // Written without decimals and rounded: 1234.6 becomes ScoreSum=1235, and 1235 is what the
    // next start reads.
    Game.ScoreSum = 1234.6;
    Game.RestSum = 17;
    SoundFolder = "/sounds/";
    // Names numbered by event, e0.wav to e7.wav. In the expected file Score has e3 and HighScore
    // e2, which pins down the crossed order of these two.
    for (int i = 0; i < SoundEventCount; ++i)
        SoundFiles[i] = "e" + std::to_string(i) + ".wav";
    MidiPath = "/music/a b.mid";

    const std::string file = SaveAndRead();
    std::string specialNumbers;
    for (size_t i = 0; i < SpecialNumberEntries().size(); ++i)
        specialNumbers += "N" + std::to_string(i + 1) + "=" + SpecialNumberEntries()[i] + "\n";
    // During a campaign [system] ends with six more lines, CampaignNo to RestSum; without one it
    // ends at Campaign=0.
    EXPECT_EQ(file, OnDisk("[system]\n"
                           "SheetSizeX=20\nSheetSizeY=15\nCellSize=16\nCellNo=4\nBitmap=(null)\nAnimIntrvl=70\n"
                           "AnimMaxNo=24\nFormTop=60\nFormLeft=50\nScoreBar=1\nToolBar=0\nScoreOption=1\n"
                           "BarOptionAuto=0\nBarOptionShift=1\nCampaign=1\nCampaignNo=6\nCampaignRest=7\n"
                           "CampaignStage=20\nCampaignTane=123\nScoreSum=1235\nRestSum=17\n"
                           "\n"
                           "[Special Number]\n" +
                           specialNumbers +
                           "\n"
                           "[Sound]\n"
                           "Sound=1\nBGM=0\nPath=/sounds/\nStart=e0.wav\nClick=e1.wav\nScore=e3.wav\n"
                           "HighScore=e2.wav\nCampaignClear=e4.wav\nMessage=e5.wav\nSelect=e6.wav\n"
                           "Disappear=e7.wav\nMIDI=/music/a b.mid\n"
                           "\n"));

    // Everything comes back at the next start.
    SetOptionTick(CmdSound, false);
    SetOptionTick(CmdScoreOption, false);
    SetOptionTick(CmdCampaign, false);
    // Emptied like the ticks above, because a value merely left in memory would pass the checks
    // below without having been read.
    SoundFolder.clear();
    for (std::string& name : SoundFiles)
        name.clear();
    MidiPath.clear();
    LoadSettings();
    ProcessPendingEvents();
    EXPECT_EQ(Game.SheetSizeX, 20);
    EXPECT_EQ(Game.SheetSizeY, 15);
    EXPECT_EQ(Game.CellSize, 16);
    EXPECT_EQ(Game.CellNo, 4);
    EXPECT_EQ(AnimIntrvl, 70);
    EXPECT_EQ(AnimMaxNo, 24);
    EXPECT_EQ(MainWindowPosition().X, 50);
    EXPECT_EQ(MainWindowPosition().Y, 60);
    EXPECT_FALSE(IsMenuCommandChecked(CmdToolBar));
    // The file says BarOptionAuto=0 and the toolbar is hidden, so the bar option applies and comes
    // back as Shift.
    EXPECT_TRUE(IsMenuCommandChecked(CmdShift));
    EXPECT_TRUE(IsMenuCommandChecked(CmdSound));
    EXPECT_TRUE(IsMenuCommandChecked(CmdScoreOption));
    EXPECT_TRUE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_EQ(Game.Tane, 6) << "stage 6 starts again";
    EXPECT_EQ(Game.CampaignRest, 7);
    EXPECT_EQ(Game.CampaignStage, 20);
    EXPECT_EQ(Game.CampaignTane, 123);
    EXPECT_DOUBLE_EQ(Game.ScoreSum, 1235);
    EXPECT_EQ(Game.RestSum, 17);
    EXPECT_EQ(SoundFolder, "/sounds/");
    for (int i = 0; i < SoundEventCount; ++i)
        EXPECT_EQ(SoundFiles[i], "e" + std::to_string(i) + ".wav") << "sound event " << i;
    EXPECT_EQ(MidiPath, "/music/a b.mid");

    // Outside a campaign its lines are left out, so the next start has the
    // campaign defaults.
    SetOptionTick(CmdCampaign, false);
    const std::string normal = SaveAndRead();
    // The empty line and the next header right behind Campaign=0 prove that no campaign line
    // follows, not even ScoreSum and RestSum.
    EXPECT_NE(normal.find("\r\nCampaign=0\r\n\r\n[Special Number]"), std::string::npos);
    LoadSettings();
    EXPECT_EQ(Game.CampaignRest, 5);
    EXPECT_EQ(Game.CampaignStage, 10);
    EXPECT_EQ(Game.ScoreSum, 0);
    EXPECT_EQ(Game.RestSum, 0);
}

// While the window is minimised it has no position worth storing, so the exit leaves both keys out
// and the next start falls back to 10, 10.
TEST(SettingsFile, MinimisedWindowComesBackAtTheDefaultPlace)
{
    LoadFrom("[system]\nFormTop=70\nFormLeft=80\n");
    ASSERT_EQ(MainWindowPosition().X, 80);
    MinimizeMainWindow();
    // The window state changes only when the events are handled; without this the check below
    // could still see a normal window.
    ProcessPendingEvents();
    ASSERT_TRUE(IsMainWindowMinimized());
    const std::string file = SaveAndRead();
    // Restored before anything is checked, so the load below and the tests after this one work
    // with a normal window.
    RestoreAndRaiseMainWindow();
    ProcessPendingEvents();
    EXPECT_EQ(file.find("FormTop"), std::string::npos);
    EXPECT_EQ(file.find("FormLeft"), std::string::npos);
    LoadSettings();
    EXPECT_EQ(MainWindowPosition().X, 10);
    EXPECT_EQ(MainWindowPosition().Y, 10);
}

// The exit writes every special number, but a start reads N1 to N10 only. The test needs at least
// eleven entries to see the difference.
TEST(SettingsFile, OnlyTheFirstTenSpecialNumbersAreRead)
{
    StartProgramForTest();
    // Begins at the present size, so a list that already has eleven entries or more is left as it
    // is. With three entries the loop adds the eight from "1003 メモ 3" to "1010 メモ 10".
    for (int n = int(SpecialNumberEntries().size()); n < 11; ++n)
        AppendSpecialNumber(std::to_string(1000 + n) + " メモ " + std::to_string(n));
    const std::vector<std::string> written = SpecialNumberEntries();
    const std::string file = SaveAndRead();
    std::string lines;
    for (size_t i = 0; i < written.size(); ++i)
        lines += std::string("N") + std::to_string(i + 1) + "=" + written[i] + "\r\n";
    // The lines of all entries, N11 included, must fill the section without a gap up to the empty
    // line ahead of [Sound].
    EXPECT_NE(file.find("[Special Number]\r\n" + lines + "\r\n[Sound]"), std::string::npos);

    const size_t before = SpecialNumberEntries().size();
    LoadSettings();
    // Ten are added behind those already in memory, although the file holds more.
    ASSERT_EQ(SpecialNumberEntries().size(), before + 10);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(SpecialNumberEntries()[before + i], written[i]);
}

TEST(SettingsFile, OtherSectionsAreCarriedOverInOrder)
{
    // A line of over 8000 bytes with a three-byte character in the middle, far longer than the
    // 1023 bytes a value lookup returns. Carrying over must neither cut the line nor split the
    // character.
    const std::string longLine = "long=" + std::string(5000, 'x') + "あ" + std::string(3000, 'y');
    // LF alone, as a hand-edited file may have it; text before the first
    // section and stray empty lines included.
    LoadFrom("free text before any section\n"
             "[S8x6(3)]\n1=10\t太郎\n2=5\tB\n\n"
             "[system]\nCellNo=4\n\n"
             "[Unknown]\n" + longLine + "\nkey=v\n\n"
             "[Special Number]\nN1=7 lucky\n"
             "[S24x18(4)]\n1=99\tC\n\n"
             "[Sound]\nSound=0\nPath=/p/\n\n"
             "[CampaignScore]\n1=5\n");
    const std::string file = SaveAndRead();
    // The three settings sections are gone from where they stood, and the others close up in their
    // old order. Line ends become CR LF, even in lines that were otherwise only copied.
    const std::string sections = OnDisk("[S8x6(3)]\n1=10\t太郎\n2=5\tB\n\n"
                                        "[Unknown]\n" + longLine + "\nkey=v\n\n"
                                        "[S24x18(4)]\n1=99\tC\n\n"
                                        "[CampaignScore]\n1=5\n");
    EXPECT_TRUE(SameText(CarriedOver(file), sections));
    EXPECT_EQ(file.find("CellNo=4\r\n\r\n[Unknown]"), std::string::npos) << "the old [system] is gone";
    // The free text keeps its place ahead of the first section.
    EXPECT_EQ(file.find("free text before any section\r\n[system]\r\n"), 0u);

    // Written again, nothing grows or moves.
    EXPECT_TRUE(SameText(SaveAndRead(), file));
}

TEST(SettingsFile, OldFileEndingInTheSoundHeader)
{
    // The header is the last thing in the file, with no line end, LF or CR LF. All three must be
    // known as our own section; if the bare one were carried over, the new file would have [Sound]
    // twice.
    for (const char* end : {"[Sound]", "[Sound]\n", "[Sound]\r\n"}) {
        LoadFrom(std::string("[S8x6(3)]\n1=10\tA\n\n") + end);
        const std::string file = SaveAndRead();
        EXPECT_EQ(CarriedOver(file), "[S8x6(3)]\r\n1=10\tA\r\n\r\n") << end;
        // The first and the last occurrence are at the same place only when there is a single one.
        EXPECT_EQ(file.find("[Sound]"), file.rfind("[Sound]")) << "one [Sound] section";
    }
}

// ---------------------------------------------------------------------------
// Failures at exit

// Whatever step of the rewrite fails, the old file stays whole, no
// temporary file is left, and the exit says so.
TEST(SettingsFile, RewriteThatFailsAtAnyStepLeavesTheOldFile)
{
    StartProgramForTest();
    // Holds a setting the save would change and a section it would carry over, so a file replaced
    // only in part can't look like the old one.
    const std::string old = "[system]\r\nCellSize=16\r\n\r\n[S8x6(3)]\r\n1=10\tA\r\n";
    const std::string folder = ProgramDirectory;
    const struct {
        const char* name;
        FileReplaceFault fault;
        // Where ProgramDirectory points during the save. Only the last row names a folder that
        // doesn't exist; the others reach their failure through the injected fault.
        std::string programDirectory;
    } cases[] = {
        {"no temporary file can be made", FileReplaceFault::NoTemporaryFile, folder},
        {"the disk is full", FileReplaceFault::FlushFails, folder},
        {"the rename is refused", FileReplaceFault::RenameFails, folder},
        {"the program folder is gone", FileReplaceFault::None, folder + "gone/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(SettingsPath(), old);
        // Taking the log also empties it, so the count below covers this save alone.
        TakeMessageBoxLog();
        // Queued beforehand, as the message box comes up inside SaveSettings and needs its answer
        // there.
        QueueMessageBoxAnswer(AnswerOk);
        InjectFileReplaceFault(c.fault);
        ProgramDirectory = c.programDirectory;
        SaveSettings();
        // Folder and fault are put back before the first assertion. ASSERT leaves the test when it
        // fails, and both settings would otherwise reach the tests that follow.
        ProgramDirectory = folder;
        InjectFileReplaceFault(FileReplaceFault::None);
        const std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Text, "一時ファイルが作成できません");
        EXPECT_EQ(log[0].Caption, "Kaitel32-Error");
        EXPECT_EQ(ReadBytes(SettingsPath()), old);
        EXPECT_TRUE(TemporaryFilesIn(folder).empty());
    }
}

TEST(SettingsFile, ReadOnlyFolderLeavesTheOldFile)
{
    StartProgramForTest();
    const std::string old = "[S8x6(3)]\r\n1=10\tA\r\n";
    WriteBytes(SettingsPath(), old);
    // Making or renaming a file needs write permission on the folder, so without it the rewrite
    // can't even begin, although Kaitel.ini itself could be written.
    std::filesystem::permissions(ProgramDirectory, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // A user whom the system lets write anyway (root) meets the folder as
    // everybody else does through the file layer's own failure.
    const bool writable = std::ofstream(ProgramDirectory + "probe").good();
    // The permission bits don't stop root. If the probe could be made, it is removed and the same
    // failure is injected, so the checks below hold for either user.
    if (writable) {
        std::filesystem::remove(ProgramDirectory + "probe");
        InjectFileReplaceFault(FileReplaceFault::NoTemporaryFile);
    }
    TakeMessageBoxLog();
    QueueMessageBoxAnswer(AnswerOk);
    SaveSettings();
    InjectFileReplaceFault(FileReplaceFault::None);
    // Given back before the assertions, so that a failing check doesn't leave behind a folder
    // nobody can clear.
    std::filesystem::permissions(ProgramDirectory, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    const std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "一時ファイルが作成できません");
    EXPECT_EQ(log[0].Caption, "Kaitel32-Error");
    EXPECT_EQ(ReadBytes(SettingsPath()), old);
    EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());
}

// A Kaitel.tmp (or any other name) that stands in the folder already, a
// planted link among them, is never written through: every temporary file
// is made new.
TEST(SettingsFile, TemporaryFilesAlreadyThereAreLeftAlone)
{
    StartProgramForTest();
    const std::string old = "[system]\r\nCellSize=16\r\n\r\n[S8x6(3)]\r\nA (x)=1\r\n\r\n";
    // The file a planted link points to. Its text "kept" must survive every row.
    const std::string victim = ProgramDirectory + "victim.txt";
    const std::string temporary = ProgramDirectory + "Kaitel.tmp";
    const struct {
        const char* name;
        // Puts one kind of obstacle at Kaitel.tmp. It is a function because the link, the folder
        // and the leftover file are made in different ways.
        std::function<void()> plant;
    } cases[] = {
        {"a link to another file", [&] { std::filesystem::create_symlink(victim, temporary); }},
        {"a link to nowhere", [&] { std::filesystem::create_symlink(ProgramDirectory + "made.txt", temporary); }},
        {"a folder left over", [&] { std::filesystem::create_directory(temporary); }},
        {"a file left by an interrupted exit", [&] { WriteBytes(temporary, "[system]\r\nCell"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(SettingsPath(), old);
        WriteBytes(victim, "kept");
        c.plant();
        // symlink_status looks at the entry itself and doesn't follow a link, so a link is
        // recorded as a link and can be compared after the save.
        const auto planted = std::filesystem::symlink_status(temporary).type();
        TakeMessageBoxLog();
        const std::string saved = SaveAndRead();
        EXPECT_TRUE(TakeMessageBoxLog().empty());
        // The old file has no SheetSizeX, so finding it right behind the header shows that the
        // rewrite really took place despite the obstacle.
        EXPECT_EQ(saved.find("[system]\r\nSheetSizeX="), 0u) << saved;
        EXPECT_EQ(CarriedOver(saved), "[S8x6(3)]\r\nA (x)=1\r\n\r\n");
        // Had the planted link been used as the temporary file and renamed, Kaitel.ini itself
        // would now be a link.
        EXPECT_EQ(std::filesystem::symlink_status(SettingsPath()).type(), std::filesystem::file_type::regular);
        EXPECT_EQ(ReadBytes(victim), "kept");
        // Opening the link to nowhere for writing would have created this file.
        EXPECT_FALSE(std::filesystem::exists(ProgramDirectory + "made.txt"));
        EXPECT_EQ(std::filesystem::symlink_status(temporary).type(), planted) << "left as it was";
        EXPECT_EQ(TemporaryFilesIn(ProgramDirectory), std::vector<std::string>{"Kaitel.tmp"});
        // Clears the place for the next row, whatever is there: a link is removed without its
        // target, a folder with its contents.
        std::filesystem::remove_all(temporary);
    }
    std::filesystem::remove(victim);
}

// The exit's one rewrite carries the settings and the records waiting to
// be written, byte for byte as a rewrite of the settings followed by one of
// the records would leave the file.
TEST(SettingsFile, SettingsAndRecordsInOneRewrite)
{
    StartProgramForTest();
    LoadRecordTables();
    // The header of the record section for the sheet now in use. The rows spell it out as
    // [S16x12(5)], so it is asserted below before they are used.
    const std::string records = "[S" + MatrixText() + "]";
    // One record that is in no file yet, put first in the table. Its three parts make the line
    // "New (24/01/02 03:04:05)=999".
    SheetRecords.HighScores.insert(SheetRecords.HighScores.begin(), {"New", "(24/01/02 03:04:05)", "999"});
    const char* const absent = nullptr;
    const struct {
        const char* name;
        const char* old;  // nullptr: no file
    } cases[] = {
        {"no file", absent},
        {"records before the settings", "[S16x12(5)]\r\nA (x)=1\r\n\r\n[system]\r\nCellSize=16\r\n\r\n[Other]\r\nk=v\r\n"},
        {"text before the first section, the last line cut", "note\r\n[Other]\r\nk=v"},
        {"a character cut off at the end", "[Other]\r\nk=\xE5\xA4"},
        {"a line from the original platform", "[Other]\r\nname=\x8E\x52\x93\x63\r\n"},
        {"no section at all", "just text"},
        {"lone carriage returns", "[Other]\r\na\rb\r\r\n"},
        {"the record header last, without its line end", "[system]\r\n[S16x12(5)]"},
        {"the settings sections only", "[Sound]\r\nSound=1\r\n"},
    };
    ASSERT_EQ(records, "[S16x12(5)]");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both runs must begin with the same file, so this is called ahead of each. A null text
        // leaves no file at all.
        const auto writeOld = [&] {
            std::filesystem::remove(SettingsPath());
            if (c.old)
                WriteBytes(SettingsPath(), c.old);
        };
        writeOld();
        // Two rewrites: with the flag off SaveSettings writes the settings alone, and once it is
        // on SaveRecordTables writes the file again with the records.
        SheetRecords.Dirty = false;
        SaveSettings();
        SheetRecords.Dirty = true;
        SaveRecordTables();
        const std::string twoRewrites = ReadBytes(SettingsPath());
        // Makes sure the new record reached the file. Without this, two results that both lack it
        // would compare as equal.
        ASSERT_NE(twoRewrites.find(records + "\r\nNew (24/01/02 03:04:05)=999\r\n"), std::string::npos);

        writeOld();
        // One rewrite: with the flag on, SaveSettings takes the waiting records along, then clears
        // the flag so they aren't written again.
        SheetRecords.Dirty = true;
        SaveSettings();
        EXPECT_FALSE(SheetRecords.Dirty);
        EXPECT_TRUE(SameText(ReadBytes(SettingsPath()), twoRewrites));
    }
    // The tables outlive the test, so the added record and the flag are taken back; a later save
    // would otherwise write them into another test's file.
    SheetRecords.HighScores.erase(SheetRecords.HighScores.begin());
    SheetRecords.Dirty = false;
}

TEST(SettingsRewrite, HeadCarriedSectionsAndTail)
{
    StartProgramForTest();
    // Says which pieces of the old file to leave out. The answer given for a header holds for its
    // whole section: in the second half "1=1" disappears together with "[S8x6(3)]".
    const auto records = [](const std::string& piece) { return piece.starts_with("[S8x6(3)]"); };

    // No old file: written only when allowed.
    std::filesystem::remove(SettingsPath());
    // The last argument tells whether a file may be made where none exists. The result is
    // NoOldFile in either case, so the test looks at the disk to learn whether anything was
    // written.
    EXPECT_EQ(RewriteSettingsFile("[S8x6(3)]\n1=1\n\n", records, "", false), SettingsRewrite::NoOldFile);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());
    EXPECT_EQ(RewriteSettingsFile("[system]\nA=1\n\n", records, "[S8x6(3)]\n1=1\n\n", true),
              SettingsRewrite::NoOldFile);
    EXPECT_EQ(ReadBytes(SettingsPath()), "[system]\r\nA=1\r\n\r\n[S8x6(3)]\r\n1=1\r\n\r\n");

    // The old section is left out wherever it stands; the new one goes last.
    WriteBytes(SettingsPath(), "[system]\r\nA=1\r\n\r\n[S8x6(3)]\r\n1=1\r\n\r\n[S16x12(5)]\r\n1=2\r\n");
    // An empty head adds nothing in front, so [system] is carried over like any other section here
    // and the tail goes behind what is left.
    EXPECT_EQ(RewriteSettingsFile("", records, "[S8x6(3)]\n1=3\n\n", false), SettingsRewrite::Done);
    EXPECT_EQ(ReadBytes(SettingsPath()), "[system]\r\nA=1\r\n\r\n[S16x12(5)]\r\n1=2\r\n[S8x6(3)]\r\n1=3\r\n\r\n");
    EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());

    // Lines reach the test whole, however long.
    std::vector<size_t> sizes;
    const std::string line = std::string(2500, 'z') + "\r\n";
    WriteBytes(SettingsPath(), line);
    // Always false, so everything is kept; the function only notes how long the pieces are that it
    // is handed.
    EXPECT_EQ(RewriteSettingsFile("", [&](const std::string& piece) { sizes.push_back(piece.size()); return false; },
                                  "", false),
              SettingsRewrite::Done);
    // One piece of 2500 letters and one line end: the CR LF of the file reaches the function as a
    // single LF, which makes 2501 and not 2502.
    EXPECT_EQ(sizes, (std::vector<size_t>{2501}));
    EXPECT_TRUE(SameText(ReadBytes(SettingsPath()), line));
}

// ---------------------------------------------------------------------------
// Files that are not what they should be

TEST(SettingsFile, DamagedFilesNeverLoseOtherRecords)
{
    // Two record sections with a name in UTF-8. They are the part that has to survive whatever
    // stands before or behind them.
    const std::string records = "[S8x6(3)]\r\n1=10\t山田\r\n2=5\tB\r\n\r\n[S24x18(4)]\r\n1=99\tC\r\n\r\n";
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string binary;
    for (int i = 0; i < 65536; ++i)
        binary += char(random() & 0xFF);
    std::string manyLines;
    // 20 shifted left by 20 is 20 times 1048576, or 20971520 bytes.
    while (manyLines.size() < (20u << 20))
        manyLines += "x" + std::to_string(manyLines.size()) + "=" + std::string(60, 'v') + "\r\n";
    const std::string settings = "[system]\r\nSheetSizeX=24\r\nSheetSizeY=18\r\nCellSize=16\r\nCellNo=4\r\n\r\n";

    struct Damage {
        const char* Name;
        std::string Before;  // ahead of the records
        std::string After;   // behind them
    };
    // The row with NUL bytes gives their count to std::string, as a plain literal would end at the
    // first NUL and leave nothing to test.
    const Damage damages[] = {
        {"empty", "", ""},
        {"NUL bytes", std::string("\0\0\0", 3), std::string("\0tail", 5)},
        {"binary after", settings, "[Junk]\r\n" + binary},
        {"binary before", "[Junk]\r\n" + binary + "\r\n", ""},
        {"20 MB of lines", settings, "[Big]\r\n" + manyLines},
        {"20 MB in one line", settings, "[Big]\r\nv=" + std::string(20u << 20, 'w')},
        {"cut off mid-line", "", settings + "[Sound]\r\nPath=/some/fol"},
        {"cut off after the key", "", settings + "[Sound]\r\nPath"},
        {"lone CRs", "\r\r\r", "\r"},
    };
    const std::string recordsOnly = records;
    for (const Damage& d : damages) {
        // The "empty" row is a file of no bytes at all; in every other row the records stand
        // between the two pieces of damage.
        std::string file = d.Name == std::string("empty") ? std::string() : d.Before + records + d.After;
        const auto start = std::chrono::steady_clock::now();
        LoadFrom(file);
        const auto loaded = std::chrono::steady_clock::now();
        EXPECT_TRUE(Game.CellSize == 4 || Game.CellSize == 8 || Game.CellSize == 16 || Game.CellSize == 32) << d.Name;
        EXPECT_GE(Game.CellNo, 3) << d.Name;
        EXPECT_LE(Game.CellNo, 5) << d.Name;
        EXPECT_EQ(Game.TileSetType, PlainTiles) << d.Name;
        const std::string saved = SaveAndRead();
        const auto savedAt = std::chrono::steady_clock::now();
        // Text ahead of the first line that begins with "[" keeps its place;
        // the settings follow it.
        size_t preamble = 0;
        // Works out where the settings must go. A "[" counts only at the start of the file or
        // behind an LF, so in the "lone CRs" row [S8x6(3)] starts no section and the text ahead
        // reaches up to [S24x18(4)]. With no section at all, the whole file stays in front.
        if (!file.empty() && file[0] != '[') {
            const size_t section = file.find("\n[");
            preamble = section == std::string::npos ? file.size() : section + 1;
        }
        EXPECT_EQ(saved.substr(0, preamble), file.substr(0, preamble)) << d.Name;
        EXPECT_EQ(saved.find("[system]", preamble), preamble) << d.Name;
        if (!file.empty()) {
            // Every line of the records is still there, in its order.
            size_t at = 0;
            // Each search starts where the line before was found, so the lines must appear in
            // their order and not merely somewhere. Every line of the records ends in LF, so the
            // end is always found.
            for (size_t start = 0; start < recordsOnly.size();) {
                const size_t end = recordsOnly.find('\n', start) + 1;
                at = saved.find(recordsOnly.substr(start, end - start), at);
                EXPECT_NE(at, std::string::npos) << d.Name << ": " << recordsOnly.substr(start, end - start);
                // Nothing can be found from npos on, so going further would only report every
                // remaining line as well.
                if (at == std::string::npos)
                    break;
                start = end;
            }
        }
        if (file.size() > (1u << 20)) {
            // Only the settings section may go missing from a large file; anything shorter means
            // that carried text was lost. The times are printed for information and have no limit
            // here.
            EXPECT_GE(saved.size(), file.size() - settings.size()) << d.Name;
            std::printf("[          ] %s: load %.0f ms, save %.0f ms\n", d.Name,
                        std::chrono::duration<double, std::milli>(loaded - start).count(),
                        std::chrono::duration<double, std::milli>(savedAt - loaded).count());
        }
    }
    // The cut-off character survives as it was, and the name before it stays
    // UTF-8: the file was not taken for the original platform's, although
    // every byte of it (山田 too) would also read as CP932.
    LoadFrom(records + "[S4x4(3)]\r\n1=1\t" + std::string("\xE5\xA4", 2));
    const std::string saved = SaveAndRead();
    EXPECT_NE(saved.find(records + "[S4x4(3)]\r\n1=1\t\xE5\xA4"), std::string::npos);
}

TEST(SettingsFile, FolderNamedLikeTheSettingsFile)
{
    StartProgramForTest();
    std::filesystem::remove(SettingsPath());
    // A folder under the settings file's name can be neither read as a file nor replaced by a
    // rename, so both the start and the exit have to cope with it.
    std::filesystem::create_directory(SettingsPath());
    std::string text;
    // A failed read must also leave the text empty, so the lookups that follow give their
    // defaults.
    EXPECT_FALSE(ReadSettingsText(text));
    EXPECT_TRUE(text.empty());
    LoadSettings();
    EXPECT_EQ(Game.CellSize, 32);
    TakeMessageBoxLog();
    // Nothing can take the folder's place: the exit says so.
    QueueMessageBoxAnswer(AnswerOk);
    SaveSettings();
    const std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "一時ファイルが作成できません");
    EXPECT_EQ(log[0].Caption, "Kaitel32-Error");
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
    EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());
    // The name has to be free again before another test can write a Kaitel.ini.
    std::filesystem::remove(SettingsPath());
}

// ---------------------------------------------------------------------------
// Files that were lost or hung the program before

// Fails the test program instead of waiting for ever when a step hangs.
class Watchdog {
public:
    // The pointer to the step name is kept, not the text, so it must outlive the object; the tests
    // pass literals.
    explicit Watchdog(const char* step)
        : Thread([this, step] {
              // Looks at the flag every 100 milliseconds, 200 times, which gives a step 20
              // seconds.
              for (int i = 0; i < 200 && !Done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!Done) {
                  std::fprintf(stderr, "hangs: %s\n", step);
                  // The test's own thread is the one that hangs, so it can't report a failure or
                  // be made to return. Ending the process is what is left.
                  std::abort();
              }
          })
    {
    }
    // The flag must be set before the join; the other way round this would wait until the time is
    // up and the program is aborted. The join takes up to 100 milliseconds, the rest of the
    // thread's current sleep.
    ~Watchdog()
    {
        Done = true;
        Thread.join();
    }

private:
    // Atomic, as the test's thread writes it while the watching thread reads it. It stands ahead
    // of Thread because members are set up in the order they are declared, and the thread reads
    // the flag as soon as it starts.
    std::atomic<bool> Done{false};
    std::thread Thread;
};

// One section from the original program (CP932) among ours (UTF-8): each
// line keeps its own encoding, so the UTF-8 names and the tile path survive.
TEST(SettingsFile, LinesOfBothPlatformsInOneFile)
{
    StartProgramForTest();
    // A folder name outside ASCII, so the tile path itself shows whether its line was left in
    // UTF-8.
    const std::string folder = ProgramDirectory + "山田/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(DataDirectory() + "tiles/michi.bmp", folder + "michi.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string original = "[S8x6(3)]\r\n\x8e\x52\x93\x63 (96/03/20 00:00:00)=100\r\n\r\n";  // 山田 in CP932
    LoadFrom("[system]\r\nCellSize=32\r\nBitmap=" + folder + "michi.bmp\r\n\r\n" + original +
             "[S24x18(4)]\r\n山田 (24/01/02 03:04:05)=300\r\n\r\n");
    // The path must stay byte for byte the same: if the CP932 line made the whole file count as
    // CP932, the folder name would be garbled and the image not found.
    EXPECT_EQ(BitmapPath, folder + "michi.bmp");
    EXPECT_EQ(Game.TileSetType, MichiTiles);
    const std::string file = SaveAndRead();
    EXPECT_NE(file.find("Bitmap=" + folder + "michi.bmp\r\n"), std::string::npos) << file;
    // The name given as CP932 bytes comes out in UTF-8, while the same name in the other section
    // was UTF-8 already and must not be converted a second time.
    EXPECT_NE(file.find("[S8x6(3)]\r\n山田 (96/03/20 00:00:00)=100\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[S24x18(4)]\r\n山田 (24/01/02 03:04:05)=300\r\n"), std::string::npos) << file;
    // And at the next exit nothing changes.
    LoadFrom(file);
    const std::string again = SaveAndRead();
    EXPECT_NE(again.find("Bitmap=" + folder + "michi.bmp\r\n"), std::string::npos);
    EXPECT_EQ(CarriedOver(again), CarriedOver(file));
    // The tile image outlives the test, so the chosen name is emptied and applied before the next
    // test runs.
    FileDialogRecord.FileName.clear();
    ApplyTileBitmap();
}

// A line in neither encoding (CP932 bytes next to bytes CP932 lacks) keeps
// only its ASCII where values are looked up: the value is written back as
// it reads, and reads the same at the next start.
TEST(SettingsFile, LineOfNoKnownEncoding)
{
    LoadFrom("[system]\r\nCellSize=16\r\nBitmap=C:\\\x83Q\x81[\x83\x80\\\xFF.bmp\r\n\r\n");
    EXPECT_EQ(Game.CellSize, 16);
    EXPECT_EQ(BitmapPath, "C:\\?Q?[??\\?.bmp");
    SaveSettings();
    LoadSettings();
    EXPECT_EQ(BitmapPath, "C:\\?Q?[??\\?.bmp");
    FileDialogRecord.FileName.clear();
    ApplyTileBitmap();
}

// Lines are judged whole: a "[" that a long line holds beyond its 1023rd
// byte starts no section, and the file does not grow from exit to exit.
TEST(SettingsFile, LongLinesAreCarriedWhole)
{
    // "v=" and 1021 letters are 1023 bytes, so "[system]" begins with the very next one. A reader
    // that took lines in pieces of 1023 bytes would see a header at the start of the second piece.
    const std::string longLine = "v=" + std::string(1021, 'x') + "[system]";
    LoadFrom("[system]\r\nCellSize=16\r\n\r\n[Unknown]\r\n" + longLine + "\r\nkey=1\r\n\r\n[S8x6(3)]\r\nA (x)=1\r\n\r\n");
    EXPECT_EQ(Game.CellSize, 16);
    const std::string first = SaveAndRead();
    EXPECT_TRUE(SameText(CarriedOver(first), "[Unknown]\r\n" + longLine + "\r\nkey=1\r\n\r\n[S8x6(3)]\r\nA (x)=1\r\n\r\n"));
    // Two more starts and exits, each working on the file of the one before, so text added or lost
    // at every exit would build up and show.
    for (int exit = 2; exit <= 3; ++exit) {
        LoadSettings();
        const std::string next = SaveAndRead();
        EXPECT_EQ(CarriedOver(next), CarriedOver(first)) << "exit " << exit;
    }
}

// A CR of its own before a line end belongs to the line: it reads back as it
// was, however often the file is written.
TEST(SettingsFile, LoneCarriageReturnsStay)
{
    // Lone CRs in three places: ahead of a CR LF, in the middle of a line, and at the end of a
    // file whose last line has no line end.
    const std::string sections = "[S8x6(3)]\r\nA (x)=1\r\r\nB\rC\r\n\r\n[S4x4(3)]\r\nTar\r\r";
    LoadFrom(sections);
    // No load is needed in between, since a save takes the carried sections from the file on disk,
    // here the one it wrote last.
    for (int exit = 1; exit <= 3; ++exit)
        EXPECT_EQ(CarriedOver(SaveAndRead()), sections) << "exit " << exit;
}

// A record named like a setting stays a record, and so does a section that
// only looks like one of ours: keys are looked for within their own section.
// A file name with a line end would put its pieces on lines of their own in
// Kaitel.ini: a record section inside [system], a key of its own. Such a
// name is refused when it is chosen, and nothing of it is written.
TEST(SettingsFile, ChosenNamesWithLineEndsAreRefused)
{
    StartProgramForTest();
    const struct {
        const char* name;
        int command;
        std::string source;
        // Points to the program's own variable, so it can be read before and after the choice.
        std::string* value;
    } choices[] = {
        {"tile image", CmdBitmap, DataDirectory() + "tiles/animated.bmp", &BitmapPath},
        {"MIDI file", CmdBgm, DataDirectory() + "media/demo.mid", &MidiPath},
    };
    for (const auto& choice : choices) {
        // One name with LF that would smuggle in a record section, and one with a lone CR. Both
        // are tried with both commands, whatever their extension.
        for (const std::string name : {"anim\n[S16x12(5)]\nInjected (x)=99999.bmp", "cr\r.mid"}) {
            SCOPED_TRACE(std::string(choice.name) + ": " + name);
            const std::string path = ProgramDirectory + name;
            // A real file of the right kind stands under the name, so the refusal can only come
            // from the name and not from a missing or unreadable file.
            std::filesystem::copy_file(choice.source, path, std::filesystem::copy_options::overwrite_existing);
            const std::string before = *choice.value;
            TakeMessageBoxLog();
            // Both answers are queued before the command is sent, because the file dialog and the
            // message box open while it runs.
            QueueFileDialogAnswer(path);
            QueueMessageBoxAnswer(AnswerOk);
            SendCommand(choice.command);
            const std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].Text, "改行を含むファイル名は使用できません");
            EXPECT_EQ(log[0].Caption, "Kaitel32-Error");
            EXPECT_EQ(*choice.value, before);
            EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
            const std::string saved = SaveAndRead();
            EXPECT_EQ(saved.find("Injected"), std::string::npos) << saved;
            // The first CR behind "Bitmap=" must be the one right before the next key; a CR inside
            // the value would be found earlier.
            EXPECT_EQ(saved.find('\r', saved.find("Bitmap=")), saved.find("\r\nAnimIntrvl="));
            // MIDI is the last key of [Sound], so the first CR behind it must begin the empty line
            // that closes the section.
            EXPECT_EQ(saved.find('\r', saved.find("MIDI=")), saved.find("\r\n\r\n", saved.find("MIDI=")));
            std::filesystem::remove(path);
        }
    }
}

TEST(SettingsFile, RecordNamedLikeASettingIsNoSetting)
{
    StartProgramForTest();
    const size_t before = SpecialNumberEntries().size();
    // As an exit writes it with no special numbers, and a hand-edited copy
    // of the section below it.
    LoadFrom("[system]\r\nCellSize=32\r\n\r\n[Special Number]\r\n\r\n[Sound]\r\nSound=0\r\n\r\n"
             "[Special uNmber]\r\nN1=7 lucky\r\n\r\n"
             "[S8x6(3)]\r\nFormLeft=300 (24/01/02 03:04:05)=5\r\nCellSize=8 (24/01/02 03:04:05)=4\r\n"
             "Path=/x/ (24/01/02 03:04:05)=3\r\nN2=9 (24/01/02 03:04:05)=2\r\n\r\n");
    // The defaults and not the 300, 8 and "/x/" of the records: the search for a key ends with its
    // own section, even when the key isn't there. The count at the end shows that N1 of the
    // misspelt section and N2 of the records were passed over too.
    EXPECT_EQ(MainWindowPosition().X, 10);
    EXPECT_EQ(Game.CellSize, 32);
    EXPECT_EQ(SoundFolder, ProgramDirectory + "Sound/");
    EXPECT_EQ(SpecialNumberEntries().size(), before);
}

// Whatever Kaitel.ini or the tile path names, only a regular file is read:
// a FIFO, a folder or a device reads as a missing file, and nothing waits.
TEST(SettingsFile, SpecialFilesReadAsMissing)
{
    StartProgramForTest();
    const std::string fifo = ProgramDirectory + "tiles.fifo";
    // mkfifo fails if the name is taken, so a leftover from an earlier run has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer that never comes, and /dev/zero has no end.
    // Either would hang a reader that doesn't look at the kind of file first.
    for (const std::string& bitmap : {fifo, ProgramDirectory, std::string("/dev/zero")}) {
        SCOPED_TRACE(bitmap);
        Watchdog watchdog("a tile path that is no regular file");
        LoadFrom("[system]\r\nCellSize=16\r\nBitmap=" + bitmap + "\r\n\r\n");
        // The bad tile path costs only the tile image; the other settings of the file are still
        // taken.
        EXPECT_EQ(Game.CellSize, 16);
        EXPECT_EQ(Game.TileSetType, PlainTiles);
        EXPECT_FALSE(FileExists(bitmap));
    }

    std::filesystem::remove(SettingsPath());
    ASSERT_EQ(mkfifo(SettingsPath().c_str(), 0600), 0);
    {
        // The block ends the watch as soon as load and save are through, so the checks and the
        // cleanup after it don't count towards its time.
        Watchdog watchdog("Kaitel.ini that is a FIFO");
        std::string text;
        EXPECT_FALSE(ReadSettingsText(text));
        LoadSettings();
        EXPECT_EQ(Game.CellSize, 32);
        TakeMessageBoxLog();
        SaveSettings();
        EXPECT_TRUE(TakeMessageBoxLog().empty());
    }
    // As for a missing file, the exit writes a new one.
    EXPECT_TRUE(std::filesystem::is_regular_file(SettingsPath()));
    std::filesystem::remove(fifo);
    FileDialogRecord.FileName.clear();
    ApplyTileBitmap();
}

// A read-only Kaitel.ini is left as it is, and the exit says so; a
// Kaitel.ini that is a link stays one, and the file it names is rewritten.
TEST(SettingsFile, ReadOnlyAndLinkedSettingsFiles)
{
    StartProgramForTest();
    const std::string old = "[system]\r\nCellSize=16\r\n\r\n[S8x6(3)]\r\nA (x)=1\r\n\r\n";
    WriteBytes(SettingsPath(), old);
    // A rename asks for write permission on the folder and not on the file it replaces. The folder
    // is writable here, so the save must look at the file's own permissions to leave it alone.
    std::filesystem::permissions(SettingsPath(), std::filesystem::perms::owner_read);
    TakeMessageBoxLog();
    QueueMessageBoxAnswer(AnswerOk);
    SaveSettings();
    std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "一時ファイルが作成できません");
    EXPECT_EQ(log[0].Caption, "Kaitel32-Error");
    EXPECT_EQ(ReadBytes(SettingsPath()), old);
    // The permissions are compared too, as a new file with the same text could have others.
    EXPECT_EQ(std::filesystem::status(SettingsPath()).permissions(), std::filesystem::perms::owner_read);
    EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());
    std::filesystem::remove(SettingsPath());

    // The link names a file in another folder, by a relative path.
    const std::string elsewhere = ProgramDirectory + "elsewhere/";
    std::filesystem::create_directories(elsewhere);
    WriteBytes(elsewhere + "real.ini", old);
    // A relative target counts from the folder the link stands in and not from the current
    // directory, so the save has to resolve it against ProgramDirectory.
    std::filesystem::create_symlink("elsewhere/real.ini", SettingsPath());
    LoadSettings();
    EXPECT_EQ(Game.CellSize, 16);
    SaveSettings();
    EXPECT_TRUE(TakeMessageBoxLog().empty());
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsPath()));
    // The link must still hold the same relative text; a link made anew with the full path would
    // work but would differ here.
    EXPECT_EQ(std::filesystem::read_symlink(SettingsPath()), "elsewhere/real.ini");
    const std::string rewritten = ReadBytes(elsewhere + "real.ini");
    EXPECT_EQ(rewritten.find("[system]\r\nSheetSizeX="), 0u) << rewritten;
    EXPECT_EQ(CarriedOver(rewritten), "[S8x6(3)]\r\nA (x)=1\r\n\r\n");
    EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());
    // Both folders are checked, since the temporary file could have been made beside the link or
    // beside the file it names.
    EXPECT_TRUE(TemporaryFilesIn(elsewhere).empty());
    std::filesystem::remove(SettingsPath());
    std::filesystem::remove_all(elsewhere);

    // A link to anything but a regular file: whatever it names, and the
    // link, stay as they are, and the exit says so.
    const std::string fifo = elsewhere + "fifo";
    const struct {
        const char* name;
        std::string target;
        // Makes what the link points to, in a folder created anew for each row. The "nothing" row
        // makes nothing, so its link leads nowhere.
        std::function<void()> make;
        // The kind of the target itself without following links, hence "symlink" for the last row.
        std::filesystem::file_type type;
    } links[] = {
        {"a FIFO, as a device", fifo, [&] { ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo},
        {"a folder", elsewhere + "folder", [&] { std::filesystem::create_directory(elsewhere + "folder"); },
         std::filesystem::file_type::directory},
        {"nothing", elsewhere + "missing.ini", [] {}, std::filesystem::file_type::not_found},
        {"a link to a FIFO", elsewhere + "next",
         [&] {
             ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
             std::filesystem::create_symlink(fifo, elsewhere + "next");
         },
         std::filesystem::file_type::symlink},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        std::filesystem::create_directories(elsewhere);
        link.make();
        std::filesystem::create_symlink(link.target, SettingsPath());
        TakeMessageBoxLog();
        QueueMessageBoxAnswer(AnswerOk);
        SaveSettings();
        log = TakeMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Text, "一時ファイルが作成できません");
        EXPECT_EQ(log[0].Caption, "Kaitel32-Error");
        EXPECT_EQ(std::filesystem::read_symlink(SettingsPath()), link.target);
        // For the "nothing" row this means not_found: the save must not create the missing file
        // through the link.
        EXPECT_EQ(std::filesystem::symlink_status(link.target).type(), link.type);
        if (link.type == std::filesystem::file_type::symlink) {
            // The last row has two links in a chain, so the FIFO at its end is looked at
            // separately.
            EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
        }
        EXPECT_TRUE(TemporaryFilesIn(ProgramDirectory).empty());
        EXPECT_TRUE(TemporaryFilesIn(elsewhere).empty());
        // Link and folder both go, as create_symlink and mkfifo in the next row fail on a name
        // that still exists.
        std::filesystem::remove(SettingsPath());
        std::filesystem::remove_all(elsewhere);
    }
}

}  // namespace
