// Event sounds through the system's sound player and the music through its
// MIDI sequencer. The game's command strings name the file, which may hold
// spaces; the sequencer is sent them with the file quoted under an alias of
// its own. Its notification codes are the contract's, but what ends a
// request early differs between systems (a replay from the start may be
// reported as aborted, not superseded): the layer reports a supersede, a
// pause and a close itself, and takes from the system only the end of the
// piece and a failure.
#include "platform/win32/win32_internal.h"

#include <cstdio>

#include "platform/midi_file.h"

using namespace Win32Internal;

namespace {

constexpr int MusicErrorUnknownCommand = 1;
constexpr int MusicErrorNoDevice = 2;
constexpr int MusicErrorAlreadyOpen = 3;
constexpr int MusicErrorCannotPlay = 4;
constexpr int MusicErrorBadArgument = 5;
// Shorter pieces cannot be played.
constexpr int64_t ShortestPieceMicroseconds = 100000;
const wchar_t* const Alias = L"kaitel32_music";

std::string OpenName;  // the file the sequencer has open, as the game named it
bool NotifyPending = false;  // a play request with "notify" has not been answered
std::string WaitingWave;
bool WaveWaits = false;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Takes a keyword off the end of the text; true when it was there.
bool TakeTrailing(std::string& text, const std::string& keyword)
{
    if (text.size() < keyword.size() || text.compare(text.size() - keyword.size(), keyword.size(), keyword) != 0)
        return false;
    const size_t before = text.size() - keyword.size();
    if (before > 0 && text[before - 1] != ' ')
        return false;
    text = Trimmed(text.substr(0, before));
    return true;
}

int Send(const std::wstring& command, std::wstring* reply = nullptr, bool notify = false)
{
    wchar_t answer[128] = {};
    const MCIERROR error = mciSendStringW(command.c_str(), answer, DWORD(sizeof answer / sizeof answer[0]),
                                          notify ? MainWindow().Window : nullptr);
    if (reply)
        *reply = answer;
    return error == 0 ? 0 : MusicErrorCannotPlay;
}

bool Playable(const std::string& path)
{
    std::FILE* file = OpenRegularFileForReading(path);
    if (!file)
        return false;
    std::vector<uint8_t> data;
    uint8_t block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0 && data.size() < size_t(64) * 1024 * 1024)
        data.insert(data.end(), block, block + got);
    std::fclose(file);
    MidiPiece piece;
    return ReadMidiPiece(data.data(), data.size(), piece) && piece.Sounds &&
           piece.LengthMicroseconds >= ShortestPieceMicroseconds;
}

// Ends the pending request with the layer's own code, once the loop turns.
void EndPendingRequest(int code)
{
    if (!NotifyPending)
        return;
    NotifyPending = false;
    if (HWND window = MainWindow().Window)
        PostMessageW(window, MM_MCINOTIFY, WPARAM(code), 0);
}

void PlayWaitingWave()
{
    if (!WaveWaits)
        return;
    WaveWaits = false;
    PlayWaveFile(WaitingWave);
}

}  // namespace

void Win32Internal::HandleMusicNotify(WPARAM flags, LPARAM device)
{
    // The layer's own (no device), or the system's end of the pending request.
    if (device != 0) {
        if (!NotifyPending || (flags != MCI_NOTIFY_SUCCESSFUL && flags != MCI_NOTIFY_FAILURE))
            return;
        NotifyPending = false;
    }
    SendToProcedure(MakeMessage(MessageKind::MusicNotify, 0, int(flags)));
}

bool PrepareSoundPlayer()
{
    return waveOutGetNumDevs() > 0;
}

void PlayWaveFile(const std::string& path)
{
    // Nothing of the audio before the window is seen: the sound plays
    // right after.
    if (!FirstPaintDone()) {
        if (!WaveWaits)
            AfterFirstPaint(PlayWaitingWave);
        WaveWaits = true;
        WaitingWave = path;
        return;
    }
    if (!IsRegularFile(path)) {
        PlaySoundW(nullptr, nullptr, 0);
        return;
    }
    // Cuts off the sound still playing; a file that is no WAV plays nothing.
    PlaySoundW(Wide(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

int SendMusicCommand(const std::string& command, std::string* reply)
{
    if (reply)
        reply->clear();
    const std::string text = Trimmed(command);
    const size_t space = text.find(' ');
    const std::string verb = text.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : Trimmed(text.substr(space + 1));
    if (verb == "open") {
        if (!TakeTrailing(rest, "type sequencer") || rest.empty())
            return MusicErrorBadArgument;
        if (!OpenName.empty())
            return MusicErrorAlreadyOpen;
        if (!Playable(rest))
            return MusicErrorCannotPlay;
        if (Send(L"open \"" + SystemPath(rest) + L"\" type sequencer alias " + Alias) != 0)
            return MusicErrorNoDevice;
        OpenName = rest;
        return 0;
    }
    if (verb == "play") {
        const bool notify = TakeTrailing(rest, "notify");
        const bool fromStart = TakeTrailing(rest, "from 0");
        if (OpenName.empty() || rest != OpenName)
            return MusicErrorNoDevice;
        std::wstring order = std::wstring(L"play ") + Alias;
        if (fromStart)
            order += L" from 0";
        if (notify)
            order += L" notify";
        EndPendingRequest(MusicNotifySuperseded);
        const int error = Send(order, nullptr, notify);
        NotifyPending = notify && error == 0;
        return error;
    }
    if (verb == "pause") {
        if (OpenName.empty() || rest != OpenName)
            return MusicErrorNoDevice;
        EndPendingRequest(MusicNotifyAborted);
        return Send(std::wstring(L"pause ") + Alias);
    }
    if (verb == "status") {
        if (!TakeTrailing(rest, "mode"))
            return MusicErrorBadArgument;
        if (OpenName.empty() || rest != OpenName)
            return MusicErrorNoDevice;
        std::wstring answer;
        const int error = Send(std::wstring(L"status ") + Alias + L" mode", &answer);
        if (reply)
            *reply = Narrow(answer);
        return error;
    }
    if (verb == "close") {
        if (OpenName.empty() || rest != OpenName)
            return MusicErrorNoDevice;
        OpenName.clear();
        EndPendingRequest(MusicNotifyAborted);
        return Send(std::wstring(L"close ") + Alias);
    }
    return MusicErrorUnknownCommand;
}
