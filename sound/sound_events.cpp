// The event sounds: one file name per event, looked up in the sound folder
// and then in the data folder's media/, played while Sound is ticked.
#include "sound/sound_events.h"

#include "engine/options.h"
#include "files/settings_file.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_outward.h"

std::string SoundFolder;
std::string SoundFiles[SoundEventCount];

namespace {

// Paths are composed in a buffer of this many bytes, the terminating zero
// included: a longer folder and name are refused.
constexpr size_t SoundPathBuffer = 1024;

bool FitsBuffer(const std::string& path)
{
    return path.size() < SoundPathBuffer;
}

}  // namespace

void PlaySoundFileIn(const std::string& folder, const std::string& name)
{
    if (name.empty())
        return;
    // Nothing is looked up while the switch is off.
    if (!Options.Sound)
        return;
    std::string path = folder + name;
    if (!FitsBuffer(path))
        return;
    if (!FileExists(path)) {
        path = DataDirectory() + "media/" + name;
        if (!FitsBuffer(path))
            return;
    }
    if (FileExists(path))
        PlayWaveFile(path);
}

void PlaySoundFile(SoundEvent event)
{
    const int index = static_cast<int>(event);
    if (index < 0 || index >= SoundEventCount)
        return;
    PlaySoundFileIn(SoundFolder, SoundFiles[index]);
}

void SetSoundSwitch(bool on)
{
    Options.Sound = on;
    ShowOptionTicks();
    // The player is made ready now, so that the first sound comes at once.
    if (on)
        PrepareSoundPlayer();
}

void SoundCommand()
{
    SetSoundSwitch(!Options.Sound);
}
