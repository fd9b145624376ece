// LoadSettings on any Kaitel.ini: every value comes out in the range the
// program plays with, and what the program then writes reads back to the
// same file, byte for byte, and to the same settings value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/game_number_dialog.h"
#include "engine/game_state.h"
#include "files/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/shell.h"
#include "window/tile_animation.h"
#include "window/settings_apply.h"
#include "window/tile_bitmap.h"

namespace {

// Each start fills the special-number list afresh, as a real start does.
// The dialog, made on first use, is made here, so that the list has one home
// to empty between the runs of one process.
void ForgetSpecialNumbers()
{
    CreateGameNumberDialog();
    ClearListRows(GameNumberDialog, SpecialNumberListItem);
}

void Load()
{
    ForgetSpecialNumbers();
    LoadSettings();
    ProcessPendingEvents();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartProgramForTest();
    // Kaitel.ini in memory: every writing flushes it to the disk, which on
    // a real disk would take most of each run.
    ProgramDirectory = FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = ProgramDirectory + "Kaitel.ini";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));
    Load();
    FUZZ_CHECK(Game.CellSize == 4 || Game.CellSize == 8 || Game.CellSize == 16 || Game.CellSize == 32);
    FUZZ_CHECK(Game.CellNo >= 3 && Game.CellNo <= Game.MaxKinds);
    FUZZ_CHECK(Game.SheetSizeX >= 1 && Game.SheetSizeX * Game.CellSize <= 800);
    FUZZ_CHECK(Game.SheetSizeY >= 1 && Game.SheetSizeY * Game.CellSize <= 640);
    FUZZ_CHECK(AnimIntrvl >= 5 && AnimMaxNo <= 32);
    FUZZ_CHECK(SpecialNumberEntries().size() <= 10);
    for (const std::string& entry : SpecialNumberEntries())
        FUZZ_CHECK(entry.size() <= 1023 && IsUtf8(entry, Utf8Tail::CutTailAllowed));

    TakeMessageBoxLog();
    SaveSettings();
    FUZZ_CHECK(TakeMessageBoxLog().empty());
    const std::string first = ReadWholeFile(path);
    FUZZ_CHECK(first.find("[system]\r\n") != std::string::npos);

    // Read as a value, the program's own file writes the same sections.
    std::string written;
    FUZZ_CHECK(ReadSettingsText(written));
    FUZZ_CHECK(written.find(WriteSettings(ReadSettings(written.c_str(), ProgramDirectory))) != std::string::npos);

    // The program's own file: read and written again, it stays the same.
    Load();
    SaveSettings();
    FUZZ_CHECK_SAME(ReadWholeFile(path), first);
    return 0;
}
