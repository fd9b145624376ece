// The sound selection dialog: a file, or none, for each sound event, TEST,
// and the sound folder picked in the folder dialog. Nothing changes before
// OK; Cancel keeps the old choice. The music pauses while it is open.
#include "sound/sound_dialog.h"

#include "engine/game_state.h"
#include "engine/moves.h"
#include "files/settings_file.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/background_music.h"
#include "sound/folder_dialog.h"
#include "sound/sound_events.h"
#include "sound/sound_outward.h"

DialogId SoundDialog = 0;
std::string ChosenFolder;

namespace {

// Each event's label is padded to 16 bytes and ends in a tab, so that the
// file names form a second column; the file name follows the label, after
// its first tab. A translated label is padded too.
const char* const EventNames[SoundEventCount] = {
    ShownText("Start           "), ShownText("Click           "), ShownText("High Score      "),
    ShownText("Score Check     "), ShownText("Campaign Clear  "), ShownText("Message         "),
    ShownText("Select          "), ShownText("Disappear       "),
};
constexpr size_t LabelBytes = 16;

std::string EventLabel(int event)
{
    std::string label = TranslateText(EventNames[event]);
    if (label.size() < LabelBytes)
        label.append(LabelBytes - label.size(), ' ');
    return label + "\t";
}

// The folder and its search pattern fit in a path buffer of this size.
constexpr size_t PathBuffer = 1024;

std::string FileOfEntry(const std::string& entry)
{
    const size_t tab = entry.find('\t');
    return tab == std::string::npos ? std::string() : entry.substr(tab + 1);
}

void FillWaveList(DialogId dialog, const std::string& folder)
{
    const std::string pattern = folder + "*.wav";
    if (pattern.size() >= PathBuffer)
        return;
    for (const FoundFile& file : FindFiles(pattern))
        if (!(file.Attributes & FileDirectory))
            AppendListRow(dialog, WaveListItem, file.Name);
}

// The selected event's entry becomes its label followed by the name.
void SetSelectedEventFile(DialogId dialog, const std::string& name)
{
    const int event = SelectedListRow(dialog, SoundEventListItem);
    if (event < 0 || event >= SoundEventCount)
        return;
    DeleteListRow(dialog, SoundEventListItem, event);
    InsertListRow(dialog, SoundEventListItem, event, EventLabel(event) + name);
    SelectListRow(dialog, SoundEventListItem, event);
}

void InitSoundDialog(DialogId dialog)
{
    for (int event = 0; event < SoundEventCount; ++event)
        AppendListRow(dialog, SoundEventListItem, EventLabel(event) + SoundFiles[event]);
    SelectListRow(dialog, SoundEventListItem, 0);
    SetDialogItemText(dialog, SoundFolderFieldItem, SoundFolder);
    FillWaveList(dialog, SoundFolder);
}

void TestSelectedSound(DialogId dialog)
{
    const int event = SelectedListRow(dialog, SoundEventListItem);
    if (event < 0)
        return;
    PlaySoundFileIn(DialogItemText(dialog, SoundFolderFieldItem), FileOfEntry(ListRow(dialog, SoundEventListItem, event)));
}

void ChangeFolder(DialogId dialog)
{
    RunFolderDialog();
    // The folder shown stays, and with it its files.
    if (RefuseNameWithLineEnd(ChosenFolder)) {
        ChosenFolder = DialogItemText(dialog, SoundFolderFieldItem);
        return;
    }
    ClearListRows(dialog, WaveListItem);
    SetDialogItemText(dialog, SoundFolderFieldItem, ChosenFolder);
    FillWaveList(dialog, ChosenFolder);
}

void CloseSoundDialog(DialogId dialog, bool store)
{
    if (store) {
        SoundFolder = DialogItemText(dialog, SoundFolderFieldItem);
        for (int event = 0; event < SoundEventCount; ++event)
            SoundFiles[event] = FileOfEntry(ListRow(dialog, SoundEventListItem, event));
    }
    DestroyDialog(dialog);
    SoundDialog = 0;
    ResumeMusic();
}

int SoundDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init:
        InitSoundDialog(dialog);
        return 1;
    case DialogMessageKind::Command:
        switch (message.Id) {
        case WaveListItem:
            if (message.Code == ListSelectionChanged) {
                const int row = SelectedListRow(dialog, WaveListItem);
                if (row < 0)
                    return 1;
                if (RefuseNameWithLineEnd(ListRow(dialog, WaveListItem, row)))
                    SelectListRow(dialog, WaveListItem, -1);
                else
                    SetSelectedEventFile(dialog, ListRow(dialog, WaveListItem, row));
            }
            return 1;
        case NoSoundButtonItem: SetSelectedEventFile(dialog, ""); return 1;
        case TestButtonItem: TestSelectedSound(dialog); return 1;
        case ChangeFolderButtonItem: ChangeFolder(dialog); return 1;
        case OkButtonItem: CloseSoundDialog(dialog, true); return 1;
        case CancelButtonItem: CloseSoundDialog(dialog, false); return 1;
        default: return 0;
        }
    default:
        return 0;
    }
}

}  // namespace

void OpenSoundDialog()
{
    StopAnimTimer();
    DropDisappearing();
    if (SoundDialog != 0 && DialogExists(SoundDialog)) {
        Game.Busy = 0;
        return;
    }
    ChosenFolder = SoundFolder;
    SoundDialog = CreateModelessDialog(SoundDialogResource, SoundDialogProcedure);
    PauseMusic();
    ShowDialog(SoundDialog, true);
    Game.Busy = 0;
}

bool IsSoundDialogVisible()
{
    return SoundDialog != 0 && IsDialogVisible(SoundDialog);
}
