// Reading a standard MIDI file for what the music sequencer must know before
// it plays it: how long the piece lasts and whether anything in it sounds.
// Plain C++, so that it behaves the same whatever renders the music.
#pragma once

#include <cstddef>
#include <cstdint>

struct MidiPiece {
    // The time of the last event of any track, End of Track included (a
    // closing rest is part of the piece), with every tempo change honoured
    // whichever track carries it.
    int64_t LengthMicroseconds = 0;
    // Some note is struck (a note-on of a key up to 127 with a velocity
    // from 1 to 127).
    bool Sounds = false;
};

// Reads the file's header and all its tracks. False when the synthesizer
// would refuse the file and play nothing: no "MThd" header of six bytes, a
// format above 2, SMPTE or zero division, more than 128 tracks, fewer track
// chunks than the header counts, and any damaged track (a truncated event, a
// data byte with no running status to take, a system message other than
// SysEx and meta events, a malformed End of Track, tempo, time or key
// signature, or SMPTE offset). One damaged track silences the whole file, so
// it refuses the whole file.
bool ReadMidiPiece(const uint8_t* data, size_t size, MidiPiece& piece);
