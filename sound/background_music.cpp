// The background music: one MIDI file, played by the sequencer of the
// desktop layer through its command strings, started again from the
// beginning each time it reports the end of the file, for as long as BGM is
// ticked.
#include "sound/background_music.h"

#include "engine/options.h"
#include "files/file_dialog_record.h"
#include "files/files_outward.h"
#include "files/settings_file.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_events.h"
#include "sound/sound_outward.h"

std::string MidiPath;

namespace {

// The sequencer's paths and answers fit in this many bytes.
constexpr size_t CommandBuffer = 1024;

// Every command names the file by its short form, which here is the path
// itself while the file exists.
bool ShortMidiPath(std::string& shortPath)
{
    if (MidiPath.empty() || MidiPath.size() >= CommandBuffer || !FileExists(MidiPath))
        return false;
    shortPath = MidiPath;
    return true;
}

// Sends one command about the music file; false when the file has no short
// form or the sequencer refuses.
bool SendForMidi(const char* verb, const std::string& arguments, std::string* reply = nullptr)
{
    std::string path;
    if (!ShortMidiPath(path))
        return false;
    return SendMusicCommand(verb + path + arguments, reply) == 0;
}

bool MusicModeIs(const char* statusVerb, const char* mode)
{
    std::string answer;
    return SendForMidi(statusVerb, " mode", &answer) && answer == mode;
}

}  // namespace

void StartMusic(bool messageSound)
{
    if (MidiPath.empty())
        return;
    if (SendForMidi("open ", " type sequencer ")) {
        if (SendForMidi("play ", "  notify"))
            return;
        StopMusic();
    }
    if (messageSound)
        PlaySoundFile(SoundEvent::Message);
    ShowMessageBox(FindString(MidiCannotPlayString), ErrorCaption, MessageBoxButtons::Ok, MessageBoxIcon::Error);
    Options.Bgm = false;
    ShowOptionTicks();
}

void StopMusic()
{
    if (!MidiPath.empty())
        SendForMidi("close ", "");
}

void RestartMusic()
{
    if (!MidiPath.empty())
        SendForMidi("play ", " from 0 notify");
}

void PauseMusic()
{
    if (!MidiPath.empty() && MusicModeIs("status  ", "playing"))
        SendForMidi("pause  ", "");
}

void ResumeMusic()
{
    if (!MidiPath.empty() && MusicModeIs("status  ", "paused"))
        SendForMidi("play  ", " notify");
}

std::string MusicMode()
{
    std::string answer;
    if (!SendForMidi("status ", " mode", &answer))
        return std::string();
    return answer;
}

void ToggleMusic()
{
    if (Options.Bgm) {
        Options.Bgm = false;
        ShowOptionTicks();
        StopMusic();
        return;
    }
    // On while the player chooses the music; a cancelled choice turns it
    // off again.
    Options.Bgm = true;
    ShowOptionTicks();
    PrepareFileDialog(MidiPath, ShownText("MIDI File"), "*.mid;*.rmi");
    if (!ShowFileDialog(FileDialogRecord) || RefuseNameWithLineEnd(FileDialogRecord.FileName)) {
        Options.Bgm = false;
        ShowOptionTicks();
        return;
    }
    MidiPath = FileDialogRecord.FileName;
    StartMusic();
}
