// The length of a MIDI piece and the files its synthesizer refuses, from
// files built byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi_file.h"
#include "tests/support/midi_bytes.h"

namespace {

using namespace MidiBytes;

// Key 60 at velocity 100, with its status byte 0x90. The running-status rows count on that byte:
// an event of two data bytes placed after this one, such as {64, 100}, is read as another note-on.
const Bytes NoteOn = {0x90, 60, 100};
// Leaves 0x80 as the running status, so the {62, 0} that follows it in the cutting test ends key
// 62 without a status byte of its own.
const Bytes NoteOff = {0x80, 60, 0};

// A quarter note at 96 ticks a quarter, closed by End of Track.
Bytes QuarterNote(uint32_t restAfter = 0)
{
    // The note itself covers 96 ticks, and restAfter is the delta time of End of Track. At 96
    // ticks a quarter and the default tempo of 500000 microseconds a quarter, QuarterNote() lasts
    // 500000, and QuarterNote(48) lasts 144 ticks, which is 750000.
    return Track(Join({Event(0, NoteOn), Event(96, NoteOff), EndOfTrack(restAfter)}));
}

// One file built in memory and what ReadMidiPiece must say of it. The last two fields are compared
// only when the file is accepted, so the refused rows fill them with 0 and false.
struct Case {
    const char* What;
    Bytes File;
    bool Readable;
    int64_t Microseconds;  // when readable
    // Wants a note-on with a velocity from 1 to 127. A piece can have a length and still sound
    // nothing: the rows with velocity 0 and 0xC8 both last 500000 microseconds.
    bool Sounds;
};

// The expected length runs to the end of the longest track, each stretch of ticks counted at the
// tempo in force there. In the half-way row 96 ticks at 500000 and 96 at 1000000 make 1500000. In
// the format 0 row with tempo changes, 48 ticks at 1000000 give 500000 and 48 at 250000 give
// 125000, together 625000.
TEST(MidiFile, LengthHonoursDivisionTempoAndEveryTrack)
{
    // Accepted files come first, refused ones after the blank line. A refused row should be well
    // formed except for the point it names, or it could be refused for another reason. In the row
    // with a tempo change at the very end, the tempo track ends at tick 200, after the note: 200 *
    // 500000 / 96 is 1041666.67, expected rounded to 1041667. A chunk that claims 1000 bytes too
    // many is tolerated only as the last track with its events complete.
    const Case cases[] = {
        {"format 0, a quarter at the default tempo", Join({Header(0, 1, 96), QuarterNote()}), true, 500000, true},
        {"the rest before End of Track belongs to the piece", Join({Header(0, 1, 96), QuarterNote(48)}), true,
         750000, true},
        {"480 ticks a quarter", Join({Header(0, 1, 480), Track(Join({Event(0, NoteOn), Event(960, NoteOff),
                                                                     EndOfTrack(0)}))}),
         true, 1000000, true},
        {"running status: three notes and their ends after one status byte",
         Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn), Event(48, {64, 100}), Event(48, {67, 100}),
                                             Event(48, {60, 0}), Event(0, {64, 0}), Event(0, {67, 0}),
                                             EndOfTrack(0)}))}),
         true, 750000, true},
        {"format 1: the tempo track's tempo counts for the note track",
         Join({Header(1, 2, 96), Track(Join({Tempo(0, 250000), EndOfTrack(0)})), QuarterNote()}), true, 250000,
         true},
        {"format 1: a tempo change half-way through the notes",
         Join({Header(1, 2, 96), Track(Join({Tempo(0, 500000), Tempo(96, 1000000), EndOfTrack(0)})),
               Track(Join({Event(0, NoteOn), Event(192, NoteOff), EndOfTrack(0)}))}),
         true, 1500000, true},
        {"format 0: tempo changes among the notes",
         Join({Header(0, 1, 96), Track(Join({Tempo(0, 1000000), Event(0, NoteOn), Tempo(48, 250000),
                                             Event(48, NoteOff), EndOfTrack(0)}))}),
         true, 625000, true},
        {"a tempo change at the very end changes nothing",
         Join({Header(1, 2, 96), Track(Join({Tempo(200, 100000), EndOfTrack(0)})), QuarterNote()}), true,
         1041667, true},
        {"the longest track decides", Join({Header(1, 2, 96), QuarterNote(), QuarterNote(96)}), true, 1000000, true},
        {"a track without End of Track ends with its chunk",
         Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn), Event(192, NoteOff)}))}), true, 1000000, true},
        {"events after End of Track are not read",
         Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn), Event(96, NoteOff), EndOfTrack(0),
                                             Event(960, NoteOn)}))}),
         true, 500000, true},
        {"a last track that claims more than the file holds",
         Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn), Event(96, NoteOff), EndOfTrack(0)}), 1000)}), true,
         500000, true},
        {"a meta event takes the running status", Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn),
                                                                                      Event(0, {0xFF, 0x01, 1, 'a'}),
                                                                                      Event(96, {0x01, 1, 'b'}),
                                                                                      EndOfTrack(0)}))}),
         true, 500000, true},
        {"SysEx and text events", Join({Header(0, 1, 96), Track(Join({Event(0, {0xF0, 3, 0x7E, 0x7F, 0xF7}),
                                                                      Event(0, {0xFF, 0x03, 4, 'T', 'u', 'n', 'e'}),
                                                                      Event(0, NoteOn), Event(96, NoteOff),
                                                                      EndOfTrack(0)}))}),
         true, 500000, true},
        {"only note-ons of velocity 0: nothing sounds",
         Join({Header(0, 1, 96), Track(Join({Event(0, {0x90, 60, 0}), Event(96, {0x90, 60, 0}), EndOfTrack(0)}))}),
         true, 500000, false},
        {"a velocity beyond 127 sounds nothing",
         Join({Header(0, 1, 96), Track(Join({Event(0, {0x90, 60, 0xC8}), EndOfTrack(96)}))}), true, 500000, false},
        {"no tracks at all", Header(1, 0, 96), true, 0, false},
        {"format 2 plays its tracks together", Join({Header(2, 2, 96), QuarterNote(), QuarterNote(96)}), true,
         1000000, true},

        {"no MThd", Join({{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, QuarterNote()}), false, 0, false},
        {"a header shorter than 14 bytes", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, false, 0, false},
        {"a header of eight bytes", Join({Header(0, 1, 96, 8), {0, 0}, QuarterNote()}), false, 0, false},
        {"format 3", Join({Header(3, 1, 96), QuarterNote()}), false, 0, false},
        {"SMPTE division", Join({Header(0, 1, 0xE728), QuarterNote()}), false, 0, false},
        {"zero division", Join({Header(0, 1, 0), QuarterNote()}), false, 0, false},
        {"fewer track chunks than the header counts", Join({Header(1, 2, 96), QuarterNote()}), false, 0, false},
        {"another chunk where a track is expected",
         Join({Header(0, 1, 96), {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2}, QuarterNote()}), false, 0, false},
        {"a data byte with no status to run on",
         Join({Header(0, 1, 96), Track(Join({Event(0, {60, 100}), EndOfTrack(96)}))}), false, 0, false},
        {"a note cut off by the end of the file",
         Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn), Event(96, {0x80, 60})}), 100)}), false, 0, false},
        {"a track that runs past the file with another track after it",
         Join({Header(1, 2, 96), Track(Join({Event(0, NoteOn), Event(96, NoteOff), EndOfTrack(0)}), 1000),
               QuarterNote()}),
         false, 0, false},
        {"a delta time of five bytes",
         Join({Header(0, 1, 96), Track(Join({{0x81, 0x81, 0x81, 0x81, 0x01}, NoteOn, EndOfTrack(0)}))}), false, 0,
         false},
        {"a system common message", Join({Header(0, 1, 96), Track(Join({Event(0, {0xF1, 0}), Event(0, NoteOn),
                                                                        Event(96, NoteOff), EndOfTrack(0)}))}),
         false, 0, false},
        {"an escaped SysEx", Join({Header(0, 1, 96), Track(Join({Event(0, {0xF7, 1, 0x7F}), Event(0, NoteOn),
                                                                 Event(96, NoteOff), EndOfTrack(0)}))}),
         false, 0, false},
        {"End of Track with a data byte",
         Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn), Event(96, NoteOff), {0, 0xFF, 0x2F, 1, 0}}))}),
         false, 0, false},
        {"a tempo of two bytes",
         Join({Header(0, 1, 96), Track(Join({{0, 0xFF, 0x51, 2, 7, 0xA1}, Event(0, NoteOn), Event(96, NoteOff),
                                             EndOfTrack(0)}))}),
         false, 0, false},
        {"a time signature of three bytes",
         Join({Header(0, 1, 96), Track(Join({{0, 0xFF, 0x58, 3, 4, 2, 24}, Event(0, NoteOn), Event(96, NoteOff),
                                             EndOfTrack(0)}))}),
         false, 0, false},
        {"a meta event longer than the file", Join({Header(0, 1, 96), Track(Join({Event(0, NoteOn),
                                                                                  {0, 0xFF, 0x01, 0x7F, 'a'}}))}),
         false, 0, false},
    };
    for (const Case& c : cases) {
        MidiPiece piece;
        // A length that no row expects. Without it, a read that returned true but left the length
        // unset might pass unnoticed, above all in the row without tracks, which expects 0.
        piece.LengthMicroseconds = -7;
        // A wrong verdict ends the test here, so the rows after it are not tried. Wrong lengths
        // below are only recorded, and the loop goes on.
        ASSERT_EQ(ReadMidiPiece(c.File.data(), c.File.size(), piece), c.Readable) << c.What;
        if (!c.Readable)
            continue;
        EXPECT_EQ(piece.LengthMicroseconds, c.Microseconds) << c.What;
        EXPECT_EQ(piece.Sounds, c.Sounds) << c.What;
    }
}

TEST(MidiFile, AtMost128Tracks)
{
    for (int tracks : {128, 129}) {
        // The header counts exactly the chunks appended below. The 129-track file is therefore
        // complete, and its number of tracks is the only thing left to refuse it for.
        Bytes file = Header(1, tracks, 96);
        for (int i = 0; i < tracks; ++i) {
            const Bytes track = QuarterNote();
            file.insert(file.end(), track.begin(), track.end());
        }
        MidiPiece piece;
        EXPECT_EQ(ReadMidiPiece(file.data(), file.size(), piece), tracks == 128) << tracks;
    }
}

// Every cut of a good file is read without running past its end (the
// sanitizers watch) and refused: only the whole file is taken.
TEST(MidiFile, EveryCutOfAFileIsReadSafely)
{
    // The {62, 90} runs on 0x90 and the {62, 0} on 0x80, so some cuts fall inside events that have
    // no status byte. The second track ends at tick 96 + 96 + 10 = 202, the first at tick 0.
    const Bytes file = Join({Header(1, 2, 96), Track(Join({Tempo(0, 400000), EndOfTrack(0)})),
                             Track(Join({Event(0, NoteOn), Event(96, {62, 90}), Event(96, NoteOff),
                                         Event(0, {62, 0}), EndOfTrack(10)}))});
    for (size_t size = 0; size < file.size(); ++size) {
        // Each cut gets a buffer of exactly its own size. Passing the whole file's data with a
        // smaller size would hide a read past the end, since the bytes there would still be valid
        // memory.
        const Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(size));
        MidiPiece piece;
        // Size 0 is tried too, and so is the cut that lacks only the last byte, the zero length of
        // the final End of Track.
        EXPECT_FALSE(ReadMidiPiece(cut.data(), cut.size(), piece)) << size;
    }
    MidiPiece piece;
    ASSERT_TRUE(ReadMidiPiece(file.data(), file.size(), piece));
    // 202 * 400000 / 96 is 841666.67, so this also checks that the length is rounded and not cut
    // down.
    EXPECT_EQ(piece.LengthMicroseconds, 841667) << "202 ticks of 400000 / 96 microseconds";
}

}  // namespace
