// Kaitel.ini's settings as a value, without any window: what ReadSettings
// makes of a file's text, and what WriteSettings writes of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "files/settings_file.h"

namespace {

// Ends in a slash, because the expected sound folder is made by plain appending: Folder +
// "Sound/".
const std::string Folder = "/home/player/kaitel32/";

// Hands over a pointer that is never null, so the case of no file at all cannot go through here;
// tests that want it call ReadSettings(nullptr, Folder) themselves.
Settings Read(const std::string& text)
{
    return ReadSettings(text.c_str(), Folder);
}

// The file a first start writes (before the window fits the sheet).
const std::string FirstStart =
    "[system]\n"
    "SheetSizeX=16\nSheetSizeY=12\nCellSize=32\nCellNo=5\nBitmap=(null)\nAnimIntrvl=50\nAnimMaxNo=20\n"
    "FormTop=10\nFormLeft=10\nScoreBar=1\nToolBar=1\nScoreOption=0\nBarOptionAuto=0\nBarOptionShift=1\n"
    "Campaign=0\n"
    "\n"
    "[Special Number]\n"
    "\n"
    "[Sound]\n"
    "Sound=0\nBGM=0\nPath=/home/player/kaitel32/Sound/\n"
    "Start=tada.wav\nClick=pin.wav\nScore=tada.wav\nHighScore=tada.wav\nCampaignClear=tada.wav\n"
    "Message=ding.wav\nSelect=\nDisappear=\nMIDI=\n"
    "\n";

TEST(SettingsValue, NoFileGivesTheFirstStart)
{
    // A null text stands for a missing file. The other tests start from this same call, so the
    // values checked here are also the base they change.
    const Settings settings = ReadSettings(nullptr, Folder);
    EXPECT_EQ(settings.SheetSizeX, 16);
    EXPECT_EQ(settings.SheetSizeY, 12);
    EXPECT_EQ(settings.CellSize, 32);
    EXPECT_EQ(settings.CellNo, 5);
    EXPECT_TRUE(settings.Options.ToolBar);
    EXPECT_TRUE(settings.Options.ScoreBar);
    EXPECT_FALSE(settings.Options.BarAuto) << "both bars on: the Bar Option has no tick";
    EXPECT_FALSE(settings.Options.BarShift);
    EXPECT_FALSE(settings.Options.ScoreOption);
    EXPECT_FALSE(settings.Options.Campaign);
    EXPECT_FALSE(settings.Options.Sound);
    EXPECT_FALSE(settings.Options.Bgm);
    EXPECT_EQ(settings.Options.CellSize, 32);
    EXPECT_EQ(settings.Options.Kinds, 5);
    EXPECT_EQ(settings.Options.SheetSizeItem, 0) << "no preset counts as chosen";
    EXPECT_EQ(settings.CampaignRest, 5);
    EXPECT_EQ(settings.CampaignStage, 10);
    EXPECT_EQ(settings.SoundFolder, Folder + "Sound/");
    // The names line up with the keys Start to Disappear in FirstStart; the last two are empty,
    // which means the key is written with nothing after its "=".
    const std::vector<std::string> files = {"tada.wav", "pin.wav",  "tada.wav", "tada.wav",
                                            "tada.wav", "ding.wav", "",         ""};
    EXPECT_EQ(std::vector<std::string>(settings.SoundFiles.begin(), settings.SoundFiles.end()), files);
    EXPECT_TRUE(settings.SpecialNumbers.empty());

    // FirstStart holds BarOptionShift=1 although BarShift was just found false, so the written key
    // is no plain copy of the flag. Reading that text again with both bars on must still give no
    // tick.
    EXPECT_EQ(WriteSettings(settings), FirstStart);
    EXPECT_EQ(WriteSettings(Read("")), FirstStart) << "an empty file reads as no file";
}

// One row of the reading table. Actual turns whatever the row looks at into text, so that numbers,
// flags and paths can share one table and one comparison.
struct ReadCase {
    const char* Name;
    std::string Text;
    std::function<std::string(const Settings&)> Actual;
    std::string Expected;
};

// Integers narrower than 32 bits are promoted to this overload rather than converted to double, so
// they too print as plain whole numbers.
std::string Number(int32_t value)
{
    return std::to_string(value);
}

// %g drops trailing zeros and keeps six significant digits, so 12.75 comes out as "12.75" and not
// as "12.750000".
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Gives two characters with a fixed place each: "A-" is Auto, "-S" is Shift and "--" is neither,
// so a wrong second flag cannot hide behind a right first one.
std::string Flags(const OptionRecord& options)
{
    std::string flags;
    flags += options.BarAuto ? 'A' : '-';
    flags += options.BarShift ? 'S' : '-';
    return flags;
}

TEST(SettingsValue, ReadingFollowsTheFileRules)
{
    // Settings holds the cell size twice, once for itself and once in Options. Printing both makes
    // a case fail when the two differ: CellSize=5 must give "8/8", not "8/5".
    const auto cellSize = [](const Settings& s) { return Number(s.CellSize) + "/" + Number(s.Options.CellSize); };
    const auto cellNo = [](const Settings& s) { return Number(s.CellNo) + "/" + Number(s.Options.Kinds); };
    const auto barOption = [](const Settings& s) { return Flags(s.Options); };
    // Shows the seed beside the switch, because a campaign that is off must also leave
    // CampaignTane at 0.
    const auto campaign = [](const Settings& s) {
        return std::string(s.Options.Campaign ? "on " : "off ") + Number(s.CampaignTane);
    };
    // Each text names just the keys under test; the others take their first start values, so
    // "ToolBar=0" alone still has the score bar on. Cell sizes go up to the next of 4, 8, 16 and
    // 32, hence the inputs one past a step. CellNo is cut to a signed byte before it is limited to
    // 3 to 5: 260 - 256 = 4 stays, while 255 - 256 = -1 is raised to 3. A campaign still resumes
    // at CampaignNo = CampaignStage + 1 (11 of 10) and is over at 12.
    const ReadCase cases[] = {
        {"cell size 3 draws at 4", "[system]\nCellSize=3\n", cellSize, "4/4"},
        {"cell size 5 draws at 8", "[system]\nCellSize=5\n", cellSize, "8/8"},
        {"cell size 9 draws at 16", "[system]\nCellSize=9\n", cellSize, "16/16"},
        {"cell size 17 draws at 32", "[system]\nCellSize=17\n", cellSize, "32/32"},
        {"a negative cell size draws at 4", "[system]\nCellSize=-64\n", cellSize, "4/4"},
        {"two kinds give three", "[system]\nCellNo=2\n", cellNo, "3/3"},
        {"nine kinds give five", "[system]\nCellNo=9\n", cellNo, "5/5"},
        {"the count is a signed byte: 260 is 4", "[system]\nCellNo=260\n", cellNo, "4/4"},
        {"the count is a signed byte: 255 is -1", "[system]\nCellNo=255\n", cellNo, "3/3"},
        {"both bars on: no Bar Option tick", "[system]\nBarOptionAuto=0\n", barOption, "--"},
        {"tool bar off, Shift", "[system]\nToolBar=0\nBarOptionAuto=0\n", barOption, "-S"},
        {"score bar off, Auto", "[system]\nScoreBar=0\nBarOptionAuto=1\n", barOption, "A-"},
        {"a bar off without the key is Auto", "[system]\nScoreBar=0\n", barOption, "A-"},
        {"the campaign resumes within its stages",
         "[system]\nCampaign=1\nCampaignNo=11\nCampaignStage=10\nCampaignTane=77\n", campaign, "on 77"},
        {"a campaign past its stages is over",
         "[system]\nCampaign=1\nCampaignNo=12\nCampaignStage=10\nCampaignTane=77\n", campaign, "off 0"},
        {"the seed of no campaign is not read", "[system]\nCampaign=0\nCampaignTane=77\n", campaign,
         "off 0"},
        {"a far position is brought within reach", "[system]\nFormLeft=99999\nFormTop=40000\n",
         [](const Settings& s) { return Number(s.FormLeft) + "," + Number(s.FormTop); },
         "32767,32767"},
        {"a position left of the screen reads 0: no sign is read", "[system]\nFormLeft=-20\nFormTop=-1\n",
         [](const Settings& s) { return Number(s.FormLeft) + "," + Number(s.FormTop); }, "0,0"},
        {"animation bounds", "[system]\nAnimIntrvl=1\nAnimMaxNo=40\n",
         [](const Settings& s) { return Number(s.AnimIntrvl) + "," + Number(s.AnimMaxNo); }, "5,32"},
        {"the score sum keeps its fraction", "[system]\nScoreSum=12.75\n",
         [](const Settings& s) { return Number(s.ScoreSum); }, "12.75"},
        {"the program's folder stands for its Sound folder", "[Sound]\nPath=/home/player/kaitel32/\n",
         [](const Settings& s) { return s.SoundFolder; }, "/home/player/kaitel32/Sound/"},
        {"another folder stays as it is", "[Sound]\nPath=/music/\n", [](const Settings& s) { return s.SoundFolder; },
         "/music/"},
        {"sound and music switches", "[Sound]\nSound=1\nBGM=1\nMIDI=/music/tune.mid\n",
         [](const Settings& s) {
             return std::string(s.Options.Sound ? "S" : "-") + (s.Options.Bgm ? "B " : "- ") + s.MidiPath;
         },
         "SB /music/tune.mid"},
        {"the stored tile image", "[system]\nBitmap=/tiles/山田.bmp\n", [](const Settings& s) { return s.Bitmap; },
         "/tiles/山田.bmp"},
        {"the first ten special numbers that are not empty",
         "[Special Number]\nN1=1 one\nN2=2\nN3=\nN4=4\nN5=5\nN6=6\nN7=7\nN8=8\nN9=9\nN10=10\nN11=11\n",
         [](const Settings& s) {
             // N3 is empty and drops out, and N11 does not move up into its place, so nine entries
             // come back in the order of their keys.
             std::string all;
             for (const std::string& entry : s.SpecialNumbers)
                 all += entry + ";";
             return all;
         },
         "1 one;2;4;5;6;7;8;9;10;"},
        {"keys of another section are no settings", "[S16x12(5)]\nCellSize=8\nToolBar=0\n",
         [](const Settings& s) { return Number(s.CellSize) + (s.Options.ToolBar ? " bar" : " no bar"); },
         "32 bar"},
    };
    // EXPECT_EQ goes on after a failure, so one run reports each failing row under its name.
    for (const ReadCase& c : cases)
        EXPECT_EQ(c.Actual(Read(c.Text)), c.Expected) << c.Name;
}

// Files the program writes read back to the same settings, and are written
// again byte for byte.
TEST(SettingsValue, WrittenFilesRoundTripByteForByte)
{
    // A running campaign, whose figures are written only while Options.Campaign is on. The three
    // variants here each start from the first start values and change their own part of the file.
    Settings campaign = ReadSettings(nullptr, Folder);
    campaign.Options.Campaign = true;
    campaign.Options.ScoreOption = true;
    campaign.CampaignNo = 4;
    campaign.CampaignRest = 3;
    campaign.CampaignStage = 7;
    campaign.CampaignTane = 123456;
    campaign.ScoreSum = 98765;
    campaign.RestSum = 12;

    Settings shift = ReadSettings(nullptr, Folder);
    shift.Options.ToolBar = false;
    // The bar is switched off before the rule is applied, since a tick goes with a hidden bar. The
    // text checked below then has ToolBar=0, BarOptionAuto=0 and BarOptionShift=1.
    FollowBarOptionRule(shift.Options, true, false);
    shift.SheetSizeX = 40;
    shift.SheetSizeY = 30;
    // The values from here on are ones that reading leaves alone: 8 is a cell size step, 3 the
    // fewest kinds, 0 the lowest position that can be read, and 5 and 32 the animation bounds. A
    // value outside them would be changed by the read and break the round trip.
    shift.CellSize = 8;
    shift.CellNo = 3;
    shift.Bitmap = "/tiles/山田 michi.bmp";
    shift.FormLeft = 0;
    shift.FormTop = 700;
    shift.AnimIntrvl = 5;
    shift.AnimMaxNo = 32;

    Settings sounds = ReadSettings(nullptr, Folder);
    sounds.Options.ScoreBar = false;
    FollowBarOptionRule(sounds.Options, false, false);
    sounds.Options.Sound = true;
    sounds.Options.Bgm = true;
    sounds.SoundFolder = "/sounds/効果音/";
    // SoundFiles is indexed by the number of the event, hence the cast.
    sounds.SoundFiles[static_cast<int>(SoundEvent::Select)] = "select.wav";
    sounds.SoundFiles[static_cast<int>(SoundEvent::HighScore)] = "high.wav";
    sounds.MidiPath = "/music/曲.mid";
    // The entries are numbered from N1 in this order. "0" is kept, because only an empty text
    // counts as no entry.
    sounds.SpecialNumbers = {"7 lucky", "12345 ラッキー", "0"};

    for (const Settings& written : {ReadSettings(nullptr, Folder), campaign, shift, sounds}) {
        const std::string text = WriteSettings(written);
        // Comparing text with text shows that nothing written is lost or changed by reading. A key
        // the writer forgot would be missing on both sides and pass, which is why exact lines are
        // looked for below.
        EXPECT_EQ(WriteSettings(Read(text)), text);
        // With the record tables after it, as the exit writes them.
        EXPECT_EQ(WriteSettings(Read(text + "[S16x12(5)]\nTaro (24/01/02 03:04:05)=9\n\n")), text);
    }

    // Each key where the program puts it.
    const std::string text = WriteSettings(campaign);
    // The match runs from Campaign=1 to the next section's heading, so an extra, missing or
    // reordered key between them fails.
    EXPECT_NE(text.find("\nCampaign=1\nCampaignNo=4\nCampaignRest=3\nCampaignStage=7\nCampaignTane=123456\n"
                        "ScoreSum=98765\nRestSum=12\n\n[Special Number]\n"),
              std::string::npos)
        << text;
    EXPECT_NE(WriteSettings(shift).find("FormTop=700\nFormLeft=0\nScoreBar=1\nToolBar=0\nScoreOption=0\n"
                                        "BarOptionAuto=0\nBarOptionShift=1\n"),
              std::string::npos);
    EXPECT_NE(WriteSettings(sounds).find("[Special Number]\nN1=7 lucky\nN2=12345 ラッキー\nN3=0\n\n[Sound]\n"
                                         "Sound=1\nBGM=1\nPath=/sounds/効果音/\n"),
              std::string::npos);
}

TEST(SettingsValue, WhatTheWriterLeavesOut)
{
    Settings settings = ReadSettings(nullptr, Folder);
    // A minimised window has no place worth keeping.
    settings.WindowPlaced = false;
    // Differs from the first start's 10, so the settings do hold a place that the writer has to
    // pass over.
    settings.FormLeft = 300;
    // The campaign figures mean nothing outside a campaign.
    settings.CampaignNo = 5;
    // Options.Campaign is still off, and that switch, not the figures being 0, must keep them out
    // of the text.
    settings.CampaignTane = 99;
    const std::string text = WriteSettings(settings);
    // Looking for the bare "Form" covers FormTop and FormLeft with one search.
    EXPECT_EQ(text.find("Form"), std::string::npos) << text;
    EXPECT_EQ(text.find("CampaignNo"), std::string::npos) << text;
    EXPECT_EQ(text.find("ScoreSum"), std::string::npos) << text;
    // An empty tile path is written as the original wrote it.
    EXPECT_NE(text.find("\nBitmap=(null)\n"), std::string::npos);
}

TEST(SettingsValue, TheSectionsTheWriterReplaces)
{
    // The heading must stand at the very start of the line, while text after its closing bracket
    // does no harm.
    for (const char* line : {"[system]", "[Special Number]", "[Sound]", "[Sound]  trailing"})
        EXPECT_TRUE(StartsSettingsSection(line)) << line;
    // The first two are headings of record tables, which must not be taken for settings. The
    // others show that both brackets, the first column and the exact case count.
    for (const char* line : {"[S16x12(5)]", "[C16x12(5)]", "system", " [system]", "[Sounds", "[sound]"})
        EXPECT_FALSE(StartsSettingsSection(line)) << line;
}

}  // namespace
