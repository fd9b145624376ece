// The checks follow the synthesizer that plays the music: what it refuses is
// refused here, so that the sequencer never starts a file that would end at
// once in silence, and the length is the time at which its player runs out
// of events.
#include "platform/midi_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr size_t HeaderSize = 14;
constexpr int MaxTracks = 128;
constexpr uint32_t DefaultTempo = 500000;  // microseconds a quarter note: 120 beats a minute

struct TempoChange {
    uint64_t Tick;
    uint32_t Tempo;
};

struct Reader {
    const uint8_t* Data;
    size_t Size;
    size_t At;

    bool Byte(int& value)
    {
        if (At >= Size)
            return false;
        value = Data[At++];
        return true;
    }
    // At most four bytes, seven bits each.
    bool Variable(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            int byte;
            if (!Byte(byte))
                return false;
            value = value << 7 | uint32_t(byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    bool Big32(uint32_t& value)
    {
        if (Size - At < 4)
            return false;
        value = uint32_t(Data[At]) << 24 | uint32_t(Data[At + 1]) << 16 | uint32_t(Data[At + 2]) << 8 | Data[At + 3];
        At += 4;
        return true;
    }
    bool Has(size_t count) const { return Size - At >= count; }
};

// The length a meta event of this type must have, or -1 when any will do.
int MetaLength(int type)
{
    switch (type) {
    case 0x2F: return 0;  // End of Track
    case 0x51: return 3;  // tempo
    case 0x54: return 5;  // SMPTE offset
    case 0x58: return 4;  // time signature
    case 0x59: return 2;  // key signature
    default: return -1;
    }
}

// One track's events, from its first byte to End of Track or to the end the
// chunk declares. An event may run over that end (the synthesizer reads on),
// but never over the end of the file.
bool ReadTrack(Reader& in, uint64_t declaredEnd, std::vector<TempoChange>& tempos, uint64_t& lastTick, bool& sounds)
{
    uint64_t tick = 0;
    int running = 0;
    while (in.At < declaredEnd) {
        uint32_t delta = 0;
        int status = 0;
        if (!in.Variable(delta) || !in.Byte(status))
            return false;
        tick += delta;
        if (status < 0x80) {
            // Running status: the byte is the first data byte.
            if (running < 0x80)
                return false;
            --in.At;
            status = running;
        }
        // Meta and SysEx events become the running status too, as the
        // synthesizer takes them.
        running = status;
        lastTick = std::max(lastTick, tick);
        if (status == 0xF0) {
            uint32_t length = 0;
            if (!in.Variable(length) || !in.Has(length))
                return false;
            in.At += length;
        } else if (status == 0xFF) {
            int type = 0;
            uint32_t length = 0;
            if (!in.Byte(type) || !in.Variable(length) || !in.Has(length))
                return false;
            const int required = MetaLength(type);
            if (required >= 0 && length != uint32_t(required))
                return false;
            if (type == 0x51)
                tempos.push_back({tick, uint32_t(in.Data[in.At]) << 16 | uint32_t(in.Data[in.At + 1]) << 8 |
                                            in.Data[in.At + 2]});
            in.At += length;
            if (type == 0x2F)
                return true;
        } else if (status > 0xF0) {
            // System common and real-time messages have no place in a file.
            return false;
        } else {
            const int kind = status & 0xF0;
            const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            int data[2] = {0, 0};
            for (int i = 0; i < dataBytes; ++i)
                if (!in.Byte(data[i]))
                    return false;
            // The synthesizer ignores a note or velocity beyond 127.
            if (kind == 0x90 && data[0] < 0x80 && data[1] > 0 && data[1] < 0x80)
                sounds = true;
        }
    }
    return true;
}

}  // namespace

bool ReadMidiPiece(const uint8_t* data, size_t size, MidiPiece& piece)
{
    piece = MidiPiece{};
    if (size < HeaderSize || data[0] != 'M' || data[1] != 'T' || data[2] != 'h' || data[3] != 'd')
        return false;
    Reader in{data, size, 4};
    uint32_t headerLength = 0;
    in.Big32(headerLength);
    const int format = data[8] << 8 | data[9];
    const int trackCount = data[10] << 8 | data[11];
    const int division = data[12] << 8 | data[13];
    // The header is read as six bytes with the tracks right after it.
    if (headerLength != 6 || format > 2 || (division & 0x8000) || division == 0 || trackCount > MaxTracks)
        return false;
    in.At = HeaderSize;

    std::vector<TempoChange> tempos;
    uint64_t lastTick = 0;
    bool sounds = false;
    for (int track = 0; track < trackCount; ++track) {
        // Only track chunks may stand where a track is expected: the
        // synthesizer does not find its way past any other chunk.
        uint32_t length = 0;
        if (!in.Has(4) || std::string_view(reinterpret_cast<const char*>(data + in.At), 4) != "MTrk")
            return false;
        in.At += 4;
        if (!in.Big32(length))
            return false;
        const uint64_t declaredEnd = uint64_t(in.At) + length;
        if (!ReadTrack(in, declaredEnd, tempos, lastTick, sounds))
            return false;
        // The next chunk starts where the declared length ends, or where the
        // last event did when it ran over; a track that claims more than the
        // file holds may only be the last one.
        if (in.At < declaredEnd) {
            if (declaredEnd > size && track + 1 < trackCount)
                return false;
            in.At = size_t(std::min<uint64_t>(declaredEnd, size));
        }
    }

    // Every tempo change counts for all tracks, at its tick.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
    long double microseconds = 0;
    uint64_t tick = 0;
    uint32_t tempo = DefaultTempo;
    for (const TempoChange& change : tempos) {
        if (change.Tick >= lastTick)
            break;
        microseconds += (long double)(change.Tick - tick) * tempo / division;
        tick = change.Tick;
        tempo = change.Tempo;
    }
    microseconds += (long double)(lastTick - tick) * tempo / division;
    // Nothing a game plays lasts a year; a file claiming so gets that long.
    constexpr long double LongestMicroseconds = 365.0L * 24 * 3600 * 1e6L;
    piece.LengthMicroseconds = int64_t(std::llround(std::min(microseconds, LongestMicroseconds)));
    piece.Sounds = sounds;
    return true;
}
