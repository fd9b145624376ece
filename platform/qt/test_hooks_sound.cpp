// Test hooks of the Qt backend's sound player and music sequencer: the
// sounds played, how long each took to reach the device, and the
// sequencer's commands, notifications and ends.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"

using namespace PlatformInternal;

namespace {

// Bounded, so that a runaway test cannot eat the machine's memory.
constexpr size_t MaxPlayedWaves = 1000;
constexpr size_t MaxMusicEnds = 1000;

std::vector<std::string> PlayedWaves;

// The time from the play request to the first mixed buffer that is not
// silent, measured across the audio thread.
std::atomic<bool> MeasuringLatency{false};
std::atomic<int64_t> RequestTime{0};  // steady clock nanoseconds, 0 when none waits
std::mutex LatencyLock;
std::vector<double> Latencies;

bool MusicLogOn = false;
std::vector<std::string> MusicLog;
std::vector<int64_t> MusicEndFrames;

int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void NoteRequest()
{
    if (MeasuringLatency.load())
        RequestTime.store(NowNanoseconds());
}

void NoteWave(const std::string& path)
{
    if (PlayedWaves.size() < MaxPlayedWaves)
        PlayedWaves.push_back(path);
}

// On the audio thread.
void MeasureLatency(const uint8_t* stream, int length)
{
    if (!MeasuringLatency.load())
        return;
    int64_t requested = RequestTime.load();
    if (requested == 0)
        return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    bool audible = std::any_of(samples, samples + length / 2, [](int16_t sample) { return sample != 0; });
    if (!audible)
        return;
    if (!RequestTime.compare_exchange_strong(requested, 0))
        return;
    std::lock_guard<std::mutex> guard(LatencyLock);
    Latencies.push_back(double(NowNanoseconds() - requested) / 1e6);
}

void NoteMusic(const std::string& entry)
{
    if (MusicLogOn)
        MusicLog.push_back(entry);
}

void NoteMusicEnd(int64_t played)
{
    if (MusicEndFrames.size() < MaxMusicEnds)
        MusicEndFrames.push_back(played);
}

// Set as the hooks load, before the audio thread can start.
[[maybe_unused]] const bool SeamsSet = [] {
    WaveRequested = NoteRequest;
    WaveStarted = NoteWave;
    BufferMixed = MeasureLatency;
    MusicLogged = NoteMusic;
    MusicEnded = NoteMusicEnd;
    return true;
}();

}  // namespace

void MeasureSoundLatency(bool enabled)
{
    MeasuringLatency.store(enabled);
    RequestTime.store(0);
}

std::vector<double> TakeSoundLatencies()
{
    std::lock_guard<std::mutex> guard(LatencyLock);
    std::vector<double> taken;
    taken.swap(Latencies);
    return taken;
}

bool IsAudioLibraryLoaded()
{
    void* library = dlopen(MixerLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    dlclose(library);
    return true;
}

void EnableMusicLog(bool enabled)
{
    MusicLogOn = enabled;
    MusicLog.clear();
}

std::vector<std::string> TakeMusicLog()
{
    std::vector<std::string> taken;
    taken.swap(MusicLog);
    return taken;
}

double MusicPieceMilliseconds()
{
    return OpenMusicMilliseconds();
}

std::vector<double> TakeMusicEndPositions()
{
    std::vector<double> taken;
    taken.reserve(MusicEndFrames.size());
    for (int64_t frames : MusicEndFrames)
        taken.push_back(AudioFramesMilliseconds(frames));
    MusicEndFrames.clear();
    return taken;
}

std::vector<std::string> TakePlayedWaves()
{
    std::vector<std::string> taken;
    taken.swap(PlayedWaves);
    return taken;
}

bool AudioLoadedAfterFirstPaint()
{
    return IsAudioLibraryLoaded() && AudioLoadedLate();
}

bool IsAudioDeviceOpen()
{
    return AudioDeviceReady();
}

void SetAudioIdleClose(int milliseconds)
{
    SetIdleCloseMilliseconds(milliseconds);
}
