// Standard MIDI files built byte by byte, for the tests of the music.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace MidiBytes {

using Bytes = std::vector<uint8_t>;

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Big(uint32_t value, int bytes)
{
    Bytes out;
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
    return out;
}

// A delta time: seven bits a byte, the high bit on all but the last.
inline Bytes Delta(uint32_t ticks)
{
    Bytes out{uint8_t(ticks & 0x7F)};
    while (ticks >>= 7)
        out.insert(out.begin(), uint8_t(0x80 | (ticks & 0x7F)));
    return out;
}

inline Bytes Header(int format, int tracks, int division, uint32_t length = 6)
{
    return Join({{'M', 'T', 'h', 'd'}, Big(length, 4), Big(uint32_t(format), 2), Big(uint32_t(tracks), 2),
                 Big(uint32_t(division), 2)});
}

// A track chunk around its events; declared overrides the length it claims.
inline Bytes Track(const Bytes& events, int64_t declared = -1)
{
    return Join({{'M', 'T', 'r', 'k'}, Big(declared < 0 ? uint32_t(events.size()) : uint32_t(declared), 4), events});
}

inline Bytes Tempo(uint32_t ticks, uint32_t microsecondsPerQuarter)
{
    return Join({Delta(ticks), {0xFF, 0x51, 0x03}, Big(microsecondsPerQuarter, 3)});
}

inline Bytes EndOfTrack(uint32_t ticks)
{
    return Join({Delta(ticks), {0xFF, 0x2F, 0x00}});
}

// A message after its delta time; one without a status byte takes the
// running status.
inline Bytes Event(uint32_t ticks, Bytes message)
{
    return Join({Delta(ticks), message});
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace MidiBytes
