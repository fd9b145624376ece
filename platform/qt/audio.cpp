// The sound player and the music sequencer, both on SDL2_mixer. The library
// is loaded with dlopen the first time a sound or the music is asked for, so
// that a game with both switched off maps none of it; only its headers are
// needed to build.
//
// Event sounds play on one mixer channel: a new one cuts off the old. The
// music is a MIDI file rendered by FluidSynth with a named General MIDI
// soundfont. The sequencer understands the few command strings the game
// sends (open, play with "from 0" and "notify", pause, status mode, close)
// and reports the end of a play request with notification to the main
// window as a message, also when a pause, a close or a newer play aborts it.
//
// The end of the file is the time of its last event, read from the file
// itself: FluidSynth reports its own end only after the last voices have
// died away and a grace of its own, two seconds and more of silence in every
// loop. The sequencer counts the frames the mixer renders while the music
// plays (FluidSynth's player keeps time by those same frames) and reports
// the end as soon as the count passes the piece's length.
//
// Nothing of the library is loaded before the main window's first paint: a
// sound asked for earlier waits for it. The device's thread wakes for every
// buffer whether anything plays or not, so the device is closed once no
// music is open and the last sound has been over for a while, and opened
// again by the next sound.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/midi_file.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

// The soundfont Debian's timgm6mb-soundfont package installs: small and
// complete. It is named, as SDL_mixer's own choice depends on the system.
constexpr const char* SoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

constexpr int SampleRate = 44100;
constexpr int ChannelCount = 2;
// A short device buffer keeps a Click within a frame or two of the click.
constexpr int DeviceBufferFrames = 512;
constexpr int EventChannel = 0;

// Files larger than this are no sound or music of a game.
constexpr qint64 MaxSoundFileBytes = 64 << 20;

struct MixerFunctions {
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*Playing)(int) = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*LoadWav)(SDL_RWops*, int) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*PlayChannel)(int, Mix_Chunk*, int, int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    Mix_Music* (*LoadMusic)(SDL_RWops*, Mix_MusicType, int) = nullptr;
    void (*FreeMusic)(Mix_Music*) = nullptr;
    int (*PlayMusic)(Mix_Music*, int) = nullptr;
    int (*HaltMusic)() = nullptr;
    void (*PauseMusic)() = nullptr;
    void (*ResumeMusic)() = nullptr;
    int (*PlayingMusic)() = nullptr;
    void (*HookMusicFinished)(void (*)()) = nullptr;
    int (*SetSoundFonts)(const char*) = nullptr;
    void (*SetPostMix)(void (*)(void*, Uint8*, int), void*) = nullptr;
    int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
    SDL_RWops* (*RWFromConstMem)(const void*, int) = nullptr;
    SDL_bool (*SetHint)(const char*, const char*) = nullptr;
};

// Closed: the library is loaded and the device was closed while idle.
enum class AudioState { NotTried, Ready, Closed, Failed };
AudioState Audio = AudioState::NotTried;
MixerFunctions Mix;

template <typename Function>
bool Resolve(void* library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool LoadMixer()
{
    void* library = dlopen(MixerLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    // SDL's own functions are found through the mixer, which depends on it.
    bool ok = Resolve(library, Mix.OpenAudio, "Mix_OpenAudio") && Resolve(library, Mix.CloseAudio, "Mix_CloseAudio") &&
              Resolve(library, Mix.Playing, "Mix_Playing") &&
              Resolve(library, Mix.AllocateChannels, "Mix_AllocateChannels") &&
              Resolve(library, Mix.LoadWav, "Mix_LoadWAV_RW") && Resolve(library, Mix.FreeChunk, "Mix_FreeChunk") &&
              Resolve(library, Mix.PlayChannel, "Mix_PlayChannelTimed") &&
              Resolve(library, Mix.HaltChannel, "Mix_HaltChannel") &&
              Resolve(library, Mix.LoadMusic, "Mix_LoadMUSType_RW") &&
              Resolve(library, Mix.FreeMusic, "Mix_FreeMusic") && Resolve(library, Mix.PlayMusic, "Mix_PlayMusic") &&
              Resolve(library, Mix.HaltMusic, "Mix_HaltMusic") && Resolve(library, Mix.PauseMusic, "Mix_PauseMusic") &&
              Resolve(library, Mix.ResumeMusic, "Mix_ResumeMusic") &&
              Resolve(library, Mix.PlayingMusic, "Mix_PlayingMusic") &&
              Resolve(library, Mix.HookMusicFinished, "Mix_HookMusicFinished") &&
              Resolve(library, Mix.SetSoundFonts, "Mix_SetSoundFonts") &&
              Resolve(library, Mix.SetPostMix, "Mix_SetPostMix") &&
              Resolve(library, Mix.QuerySpec, "Mix_QuerySpec") &&
              Resolve(library, Mix.RWFromConstMem, "SDL_RWFromConstMem") &&
              Resolve(library, Mix.SetHint, "SDL_SetHint");
    if (!ok) {
        // Nothing of it was used: it can go again.
        dlclose(library);
        Mix = MixerFunctions{};
    }
    return ok;
}

void MusicFinishedOnAudioThread();
void AfterMix(void*, Uint8* stream, int length);

// The device's frames: their rate and their size in bytes.
int DeviceRate = SampleRate;
int DeviceFrameBytes = ChannelCount * 2;

// Until the main window's first paint nothing is loaded: what is asked
// for waits for it.
bool AudioHeld = true;
bool AudioWanted = false;
std::string WaitingWave;
// Whether the library came only after the first paint, for the tests.
bool LoadedAfterFirstPaint = false;

// Loads the library and opens the device, once, and opens the device again
// after it was closed while idle. Without a device the game stays silent;
// it is not asked again.
bool EnsureAudio()
{
    if (Audio == AudioState::Ready)
        return true;
    if (Audio == AudioState::Failed)
        return false;
    if (Audio == AudioState::NotTried) {
        Audio = AudioState::Failed;
        LoadedAfterFirstPaint = !AudioHeld;
        if (!LoadMixer())
            return false;
        // SDL would otherwise take SIGINT and SIGTERM for itself, and the
        // game could no longer be ended by them.
        Mix.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    Audio = AudioState::Failed;
    if (Mix.OpenAudio(SampleRate, AUDIO_S16SYS, ChannelCount, DeviceBufferFrames) != 0)
        return false;
    Mix.AllocateChannels(1);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix.QuerySpec(&rate, &format, &channels) && rate > 0 && channels > 0) {
        DeviceRate = rate;
        DeviceFrameBytes = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
    }
    Mix.HookMusicFinished(MusicFinishedOnAudioThread);
    Mix.SetPostMix(AfterMix, nullptr);
    if (QFile::exists(QString::fromUtf8(SoundFontPath)))
        Mix.SetSoundFonts(SoundFontPath);
    Audio = AudioState::Ready;
    return true;
}

// How long the device stays open after the last sound while no music is
// open: a sound within it starts on the running device, a later one opens
// the device first. Negative: open for good.
int IdleCloseMilliseconds = 3000;
QTimer* IdleTimer = nullptr;
Mix_Chunk* PlayingChunk = nullptr;
bool MusicIsOpen();

void CloseIdleDevice()
{
    if (Audio != AudioState::Ready || MusicIsOpen())
        return;
    if (Mix.Playing(EventChannel)) {
        IdleTimer->start(std::max(IdleCloseMilliseconds, 1));
        return;
    }
    Mix.HaltChannel(EventChannel);
    if (PlayingChunk)
        Mix.FreeChunk(PlayingChunk);
    PlayingChunk = nullptr;
    Mix.CloseAudio();
    Audio = AudioState::Closed;
}

// The device closes this long after now plus the idle time, unless a sound
// or the music keeps it.
void CloseDeviceWhenIdle(int64_t playingMilliseconds)
{
    if (IdleCloseMilliseconds < 0 || Audio != AudioState::Ready)
        return;
    if (!IdleTimer) {
        IdleTimer = new QTimer(QCoreApplication::instance());
        IdleTimer->setSingleShot(true);
        QObject::connect(IdleTimer, &QTimer::timeout, [] { CloseIdleDevice(); });
    }
    IdleTimer->start(int(std::min<int64_t>(playingMilliseconds + IdleCloseMilliseconds, 1 << 30)));
}

bool ReadWholeFile(const std::string& path, QByteArray& data)
{
    QFile file(FromUtf8(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxSoundFileBytes)
        return false;
    data = file.readAll();
    return file.error() == QFile::NoError;
}

// ---------------------------------------------------------------------------
// Event sounds


bool IsWave(const QByteArray& data)
{
    return data.size() >= 12 && std::memcmp(data.constData(), "RIFF", 4) == 0 &&
           std::memcmp(data.constData() + 8, "WAVE", 4) == 0;
}

// ---------------------------------------------------------------------------
// The music sequencer

enum class MusicMode { Stopped, Playing, Paused };

struct MusicDevice {
    bool Open = false;
    std::string Name;  // the file, which is also the device's name
    QByteArray Data;   // the MIDI data, alive as long as the music is
    Mix_Music* Music = nullptr;
    int64_t LengthFrames = 0;  // the piece, up to its last event
    MusicMode Mode = MusicMode::Stopped;
    bool NotifyPending = false;  // a play request with notification is running
    bool Unplayable = false;     // the synthesizer gave up on the file
};
MusicDevice Sequencer;

bool MusicIsOpen()
{
    return Sequencer.Open;
}

// A piece that lasts less than this would be started again in a tight loop.
constexpr int64_t ShortestPieceMicroseconds = 100000;

// The music's clock, shared with the audio thread, which adds every mixed
// buffer while the music runs. The main thread starts and stops it around
// the mixer's play, pause and resume, which wait for a mix in progress: a
// buffer mixed just before it starts counting is missed, so the end comes
// at most a buffer late, never early.
std::atomic<bool> MusicCounting{false};
std::atomic<int64_t> MusicFramesPlayed{0};
std::atomic<int64_t> MusicEndFrame{0};
std::atomic<uint32_t> MusicRun{0};  // one number for each play from the start
std::atomic<bool> MusicEndPosted{false};

constexpr int MusicErrorUnknownCommand = 1;
constexpr int MusicErrorNoDevice = 2;
constexpr int MusicErrorAlreadyOpen = 3;
constexpr int MusicErrorCannotPlay = 4;
constexpr int MusicErrorBadArgument = 5;

void LogMusic(const std::string& entry)
{
    if (MusicLogged)
        MusicLogged(entry);
}

void NotifyMainWindow(int code)
{
    LogMusic("notify " + std::to_string(code));
    PostToProcedure(MakeMessage(MessageKind::MusicNotify, 0, code));
}

// The request that was waiting for its end hears that it is over.
void EndPendingRequest(int code)
{
    if (!Sequencer.NotifyPending)
        return;
    Sequencer.NotifyPending = false;
    NotifyMainWindow(code);
}

// From the start of the piece: the clock at zero, in a new run. Called after
// the mixer started playing.
void StartMusicClock()
{
    MusicFramesPlayed.store(0);
    MusicEndPosted.store(false);
    MusicEndFrame.store(Sequencer.LengthFrames);
    MusicRun.fetch_add(1);
    MusicCounting.store(true);
}

// On the main thread, when the clock passed the piece's last event. The
// synthesizer's last voices may ring on until the next play cuts them.
void MusicReachedEnd(uint32_t run, int64_t played)
{
    if (run != MusicRun.load() || !Sequencer.Open)
        return;
    // Paused as the end was on its way: the first buffer after the resume
    // reports it again.
    if (Sequencer.Mode == MusicMode::Paused)
        MusicEndPosted.store(false);
    if (Sequencer.Mode != MusicMode::Playing)
        return;
    MusicCounting.store(false);
    Sequencer.Mode = MusicMode::Stopped;
    if (MusicEnded)
        MusicEnded(played);
    EndPendingRequest(MusicNotifySuccessful);
}

// On the main thread, after the mixer said the music stopped. Normally the
// clock has ended the piece long before.
void MusicFinished()
{
    if (!Sequencer.Open || Sequencer.Mode != MusicMode::Playing || Audio != AudioState::Ready)
        return;
    // A stop the sequencer made itself, or a later play already running.
    if (Mix.PlayingMusic())
        return;
    MusicCounting.store(false);
    Sequencer.Mode = MusicMode::Stopped;
    if (MusicFramesPlayed.load() < Sequencer.LengthFrames / 2) {
        // Started again it would end at once again, and again: it plays no
        // more.
        Sequencer.Unplayable = true;
        EndPendingRequest(MusicNotifyFailure);
        return;
    }
    EndPendingRequest(MusicNotifySuccessful);
}

// The mixer's hook runs on its audio thread (or inside a halt): it only
// hands the news to the main thread.
void MusicFinishedOnAudioThread()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [] { MusicFinished(); }, Qt::QueuedConnection);
}

// The mixer's last word on every buffer, on the audio thread: the music's
// clock, and for tests the sound's way to the device.
void AfterMix(void*, Uint8* stream, int length)
{
    if (MusicCounting.load()) {
        const int64_t played = MusicFramesPlayed.fetch_add(length / DeviceFrameBytes) + length / DeviceFrameBytes;
        if (played >= MusicEndFrame.load() && !MusicEndPosted.exchange(true)) {
            const uint32_t run = MusicRun.load();
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application, [run, played] { MusicReachedEnd(run, played); }, Qt::QueuedConnection);
        }
    }
    if (BufferMixed)
        BufferMixed(stream, length);
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Removes a trailing keyword (a whole word) from text; true when it was there.
bool TakeTrailing(std::string& text, const std::string& keyword)
{
    text = Trimmed(text);
    if (text.size() < keyword.size() || text.compare(text.size() - keyword.size(), keyword.size(), keyword) != 0)
        return false;
    if (text.size() > keyword.size() && text[text.size() - keyword.size() - 1] != ' ')
        return false;
    text = Trimmed(text.substr(0, text.size() - keyword.size()));
    return true;
}

// A standard MIDI file, or one wrapped in a RIFF RMID file; the MIDI data
// itself is what FluidSynth plays.
bool ExtractMidi(QByteArray& data)
{
    if (data.startsWith("MThd"))
        return true;
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "RMID")
        return false;
    qsizetype at = 12;
    while (at + 8 <= data.size()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData() + at);
        uint32_t size = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 |
                        uint32_t(bytes[7]) << 24;
        if (data.mid(at, 4) == "data") {
            if (size > uint32_t(data.size() - at - 8))
                return false;
            data = data.mid(at + 8, size);
            return data.startsWith("MThd");
        }
        at += 8 + qsizetype(size) + (size & 1);
    }
    return false;
}

int OpenMusic(const std::string& name)
{
    if (name.empty())
        return MusicErrorBadArgument;
    if (Sequencer.Open)
        return MusicErrorAlreadyOpen;
    // Without the soundfont FluidSynth plays silence without complaint: the
    // music cannot be played, and the game is told so.
    if (!EnsureAudio() || !QFile::exists(QString::fromUtf8(SoundFontPath)))
        return MusicErrorCannotPlay;
    QByteArray data;
    if (!ReadWholeFile(name, data) || !ExtractMidi(data))
        return MusicErrorCannotPlay;
    // A damaged track silences the whole file, and a piece with no note or
    // none of any length would end at once: neither can be played.
    MidiPiece piece;
    if (!ReadMidiPiece(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), piece) ||
        !piece.Sounds || piece.LengthMicroseconds < ShortestPieceMicroseconds)
        return MusicErrorCannotPlay;
    SDL_RWops* source = Mix.RWFromConstMem(data.constData(), int(data.size()));
    Mix_Music* music = source ? Mix.LoadMusic(source, MUS_MID, 1) : nullptr;
    if (!music)
        return MusicErrorCannotPlay;
    Sequencer = MusicDevice{};
    Sequencer.Open = true;
    Sequencer.Name = name;
    Sequencer.Data = data;
    Sequencer.Music = music;
    Sequencer.LengthFrames = (piece.LengthMicroseconds * DeviceRate + 999999) / 1000000;
    return 0;
}

int PlayMusic(std::string rest)
{
    const bool notify = TakeTrailing(rest, "notify");
    const bool fromStart = TakeTrailing(rest, "from 0");
    if (!Sequencer.Open || rest != Sequencer.Name)
        return MusicErrorNoDevice;
    if (Sequencer.Unplayable)
        return MusicErrorCannotPlay;
    EndPendingRequest(MusicNotifySuperseded);
    if (fromStart || Sequencer.Mode == MusicMode::Stopped) {
        // The state changes first: the halt of the old play inside the mixer
        // reports a finish that must not count.
        Sequencer.Mode = MusicMode::Stopped;
        MusicCounting.store(false);
        if (Mix.PlayMusic(Sequencer.Music, 0) != 0)
            return MusicErrorCannotPlay;
        StartMusicClock();
    } else if (Sequencer.Mode == MusicMode::Paused) {
        Mix.ResumeMusic();
        MusicCounting.store(true);
    }
    Sequencer.Mode = MusicMode::Playing;
    Sequencer.NotifyPending = notify;
    return 0;
}

int PauseMusic(const std::string& rest)
{
    if (!Sequencer.Open || rest != Sequencer.Name)
        return MusicErrorNoDevice;
    if (Sequencer.Mode == MusicMode::Playing) {
        MusicCounting.store(false);
        Mix.PauseMusic();
        Sequencer.Mode = MusicMode::Paused;
    }
    EndPendingRequest(MusicNotifyAborted);
    return 0;
}

int MusicStatus(std::string rest, std::string* reply)
{
    if (!TakeTrailing(rest, "mode"))
        return MusicErrorBadArgument;
    if (!Sequencer.Open || rest != Sequencer.Name)
        return MusicErrorNoDevice;
    MusicMode mode = Sequencer.Mode;
    if (mode == MusicMode::Playing && !Mix.PlayingMusic())
        mode = MusicMode::Stopped;
    if (reply)
        *reply = mode == MusicMode::Playing ? "playing" : mode == MusicMode::Paused ? "paused" : "stopped";
    return 0;
}

int CloseMusic(const std::string& rest)
{
    if (!Sequencer.Open || rest != Sequencer.Name)
        return MusicErrorNoDevice;
    Sequencer.Mode = MusicMode::Stopped;
    MusicCounting.store(false);
    Mix.HaltMusic();
    Mix.FreeMusic(Sequencer.Music);
    EndPendingRequest(MusicNotifyAborted);
    Sequencer = MusicDevice{};
    CloseDeviceWhenIdle(0);
    return 0;
}

}  // namespace

void PlatformInternal::StartAudioAfterFirstPaint()
{
    if (!AudioHeld)
        return;
    AudioHeld = false;
    if (AudioWanted || !WaitingWave.empty())
        EnsureAudio();
    if (!WaitingWave.empty()) {
        std::string path;
        path.swap(WaitingWave);
        PlayWaveFile(path);
    } else {
        CloseDeviceWhenIdle(0);
    }
}

bool PrepareSoundPlayer()
{
    if (AudioHeld && Audio == AudioState::NotTried) {
        AudioWanted = true;
        return true;
    }
    if (!EnsureAudio())
        return false;
    CloseDeviceWhenIdle(0);
    return true;
}

void PlayWaveFile(const std::string& path)
{
    if (AudioHeld && Audio == AudioState::NotTried) {
        // The latest one, as a new sound cuts off the old.
        WaitingWave = path;
        return;
    }
    if (!EnsureAudio())
        return;
    QByteArray data;
    if (!ReadWholeFile(path, data) || !IsWave(data))
        return;
    SDL_RWops* source = Mix.RWFromConstMem(data.constData(), int(data.size()));
    Mix_Chunk* chunk = source ? Mix.LoadWav(source, 1) : nullptr;
    if (!chunk)
        return;
    // The chunk keeps its own copy of the samples.
    Mix.HaltChannel(EventChannel);
    if (PlayingChunk)
        Mix.FreeChunk(PlayingChunk);
    PlayingChunk = chunk;
    if (WaveRequested)
        WaveRequested();
    const bool started = Mix.PlayChannel(EventChannel, chunk, 0, -1) >= 0;
    const int64_t bytesPerSecond = int64_t(DeviceRate) * DeviceFrameBytes;
    CloseDeviceWhenIdle(bytesPerSecond > 0 ? int64_t(chunk->alen) * 1000 / bytesPerSecond + 1 : 0);
    if (started && WaveStarted)
        WaveStarted(path);
}

int SendMusicCommand(const std::string& command, std::string* reply)
{
    if (reply)
        reply->clear();
    LogMusic(command);
    std::string text = Trimmed(command);
    size_t space = text.find(' ');
    std::string verb = text.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : Trimmed(text.substr(space + 1));
    if (verb == "open") {
        if (!TakeTrailing(rest, "type sequencer"))
            return MusicErrorBadArgument;
        return OpenMusic(rest);
    }
    if (Audio != AudioState::Ready)
        return MusicErrorNoDevice;
    if (verb == "play")
        return PlayMusic(rest);
    if (verb == "pause")
        return PauseMusic(rest);
    if (verb == "status")
        return MusicStatus(rest, reply);
    if (verb == "close")
        return CloseMusic(rest);
    return MusicErrorUnknownCommand;
}

// ---------------------------------------------------------------------------
// What the test hooks look at

namespace PlatformInternal {

void (*WaveRequested)() = nullptr;
void (*WaveStarted)(const std::string&) = nullptr;
void (*BufferMixed)(const uint8_t*, int) = nullptr;
void (*MusicLogged)(const std::string&) = nullptr;
void (*MusicEnded)(int64_t) = nullptr;

bool AudioLoadedLate()
{
    return LoadedAfterFirstPaint;
}

bool AudioDeviceReady()
{
    return Audio == AudioState::Ready;
}

void SetIdleCloseMilliseconds(int milliseconds)
{
    IdleCloseMilliseconds = milliseconds;
    if (milliseconds < 0 && IdleTimer)
        IdleTimer->stop();
    else
        CloseDeviceWhenIdle(0);
}

double OpenMusicMilliseconds()
{
    return Sequencer.Open ? static_cast<double>(Sequencer.LengthFrames) * 1000.0 / DeviceRate : -1;
}

double AudioFramesMilliseconds(int64_t frames)
{
    return static_cast<double>(frames) * 1000.0 / DeviceRate;
}

}  // namespace PlatformInternal
