// Makes the game's default event sounds and its demo tune:
//
//   tada.wav  a bright major chord after a short pick-up note (Start, records)
//   pin.wav   a short, high click (Click)
//   ding.wav  a small bell (Message)
//   demo.mid  a short looping tune for the background music, a standard
//             MIDI file (format 0)
//
// Usage: make_sounds <media_dir>
//
// The WAV files are 16-bit mono at 44,100 Hz, synthesised here from sine
// partials with simple envelopes and normalised to a peak of -3 dBFS, so that
// none of them clips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double PeakLevel = 0.708;  // -3 dBFS

using Samples = std::vector<double>;

double NoteFrequency(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// Adds a tone of a few harmonics starting at the given time, with a quick
// attack and an exponential decay.
void AddTone(Samples& out, double start, double length, double frequency, double level, double decay,
             const std::vector<double>& harmonics, double attack = 0.004)
{
    size_t first = size_t(start * SampleRate);
    size_t count = size_t(length * SampleRate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / SampleRate;
        double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
        // A short fade at the very end avoids a click when the tone is cut.
        double tail = std::min(1.0, (length - t) / 0.01);
        double value = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            value += harmonics[h] * std::sin(2 * Pi * frequency * double(h + 1) * t);
        out[first + i] += level * envelope * tail * value;
    }
}

Samples MakeTada()
{
    Samples out;
    const std::vector<double> brass = {1.0, 0.5, 0.33, 0.2, 0.12};
    // "ta": a short G, then "da": a C major chord (C E G C) that rings.
    AddTone(out, 0.0, 0.14, NoteFrequency(67), 0.6, 0.12, brass);
    for (int note : {60, 64, 67, 72})
        AddTone(out, 0.16, 0.95, NoteFrequency(note), 0.35, 0.45, brass, 0.008);
    return out;
}

Samples MakePin()
{
    Samples out;
    // A bright knock: two high partials that die away within a few dozen
    // milliseconds.
    AddTone(out, 0.0, 0.07, 2350.0, 0.8, 0.012, {1.0}, 0.0008);
    AddTone(out, 0.0, 0.07, 3900.0, 0.4, 0.008, {1.0}, 0.0008);
    return out;
}

Samples MakeDing()
{
    Samples out;
    // A bell: inharmonic partials, the higher ones fading first.
    const double base = 1046.5;  // C6
    const struct {
        double Ratio, Level, Decay;
    } partials[] = {{1.0, 0.6, 0.55}, {2.0, 0.25, 0.35}, {2.76, 0.2, 0.25}, {5.4, 0.12, 0.12}, {8.93, 0.06, 0.07}};
    for (const auto& partial : partials)
        AddTone(out, 0.0, 1.2, base * partial.Ratio, partial.Level, partial.Decay, {1.0}, 0.002);
    return out;
}

void Normalise(Samples& samples)
{
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::fabs(s));
    if (peak > 0)
        for (double& s : samples)
            s *= PeakLevel / peak;
}

void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

bool WriteWave(const std::string& path, Samples samples)
{
    Normalise(samples);
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, SampleRate);
    PutU32(out, SampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (double s : samples) {
        long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        PutU16(out, uint16_t(int16_t(value)));
    }
    return WriteFile(path, out);
}

// ---------------------------------------------------------------------------
// The demo tune

struct MidiEvent {
    uint32_t Tick;
    std::vector<uint8_t> Bytes;
};

void PutVariable(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t buffer[5];
    int count = 0;
    buffer[count++] = value & 0x7F;
    while (value >>= 7)
        buffer[count++] = uint8_t(0x80 | (value & 0x7F));
    while (count > 0)
        out.push_back(buffer[--count]);
}

void AddNote(std::vector<MidiEvent>& events, int channel, uint32_t tick, uint32_t length, int note, int velocity)
{
    events.push_back({tick, {uint8_t(0x90 | channel), uint8_t(note), uint8_t(velocity)}});
    events.push_back({tick + length, {uint8_t(0x80 | channel), uint8_t(note), 0}});
}

std::vector<uint8_t> MakeDemoTune()
{
    constexpr uint32_t Beat = 480;  // ticks per quarter note
    std::vector<MidiEvent> events;
    // 112 beats per minute.
    const uint32_t tempo = 60000000 / 112;
    events.push_back({0, {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}});
    events.push_back({0, {0xC0, 11}});  // vibraphone: the tune
    events.push_back({0, {0xC1, 32}});  // acoustic bass
    events.push_back({0, {0xC2, 0}});   // piano: the chords

    // Eight bars in C major: C Am F G, C Am Dm G - C. Notes in eighths.
    const int melody[8][8] = {
        {72, 74, 76, 79, 76, 74, 72, 67}, {69, 72, 76, 72, 69, 72, 74, 76},
        {77, 76, 74, 72, 69, 72, 77, 81}, {79, 77, 76, 74, 71, 74, 79, 74},
        {76, 79, 84, 79, 76, 72, 76, 79}, {81, 79, 76, 72, 69, 72, 76, 72},
        {74, 77, 81, 77, 74, 72, 69, 74}, {79, 77, 74, 71, 74, 77, 76, 74},
    };
    const int roots[8] = {48, 45, 41, 43, 48, 45, 38, 43};
    const int chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                              {60, 64, 67}, {57, 60, 64}, {50, 53, 57}, {55, 59, 62}};
    for (int bar = 0; bar < 8; ++bar) {
        uint32_t start = uint32_t(bar) * 4 * Beat;
        for (int i = 0; i < 8; ++i)
            AddNote(events, 0, start + uint32_t(i) * Beat / 2, Beat / 2 - 20, melody[bar][i], i % 2 ? 70 : 88);
        AddNote(events, 1, start, Beat * 2 - 30, roots[bar], 92);
        AddNote(events, 1, start + 2 * Beat, Beat * 2 - 30, roots[bar] + 7, 84);
        for (int beat = 1; beat < 4; beat += 2)
            for (int note : chords[bar])
                AddNote(events, 2, start + uint32_t(beat) * Beat, Beat - 40, note, 56);
    }
    // The closing chord.
    const uint32_t end = 8 * 4 * Beat;
    AddNote(events, 0, end, Beat * 2, 72, 84);
    AddNote(events, 1, end, Beat * 2, 36, 92);
    for (int note : {60, 64, 67})
        AddNote(events, 2, end, Beat * 2, note, 60);

    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.Tick < b.Tick; });
    std::vector<uint8_t> track;
    uint32_t last = 0;
    for (const MidiEvent& event : events) {
        PutVariable(track, event.Tick - last);
        last = event.Tick;
        track.insert(track.end(), event.Bytes.begin(), event.Bytes.end());
    }
    PutVariable(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(Beat >> 8), uint8_t(Beat)};
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    const uint32_t size = uint32_t(track.size());
    out.insert(out.end(), {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <media_dir>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = WriteWave(folder + "tada.wav", MakeTada()) && WriteWave(folder + "pin.wav", MakePin()) &&
              WriteWave(folder + "ding.wav", MakeDing()) && WriteFile(folder + "demo.mid", MakeDemoTune());
    if (!ok) {
        std::fprintf(stderr, "make_sounds: cannot write the sounds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
