// The key lookups on any file text: values fit their buffer and stay whole
// characters, numbers follow their digits, and a number key is never taken
// from beyond its own section. The settings read from any text come out in
// the ranges the program plays with, and what they write reads back to the
// same settings.
#include <cstdint>
#include <string>

#include "files/settings_file.h"
#include "files/text_helpers.h"
#include "fuzz/fuzz_support.h"

namespace {

const char* const Keys[] = {"CellNo", "SheetSizeX", "FormLeft", "Path", "Score", "HighScore", "N1", "MIDI"};
const char* const Sections[] = {"system", "Sound", "Special Number", "S8x6(3)"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string key = Keys[data[0] % 8];
    const std::string section = Sections[(data[0] >> 3) % 4];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* c = text.c_str();

    const int32_t number = GetIniInt(c, section, key, 555);
    FUZZ_CHECK(number >= 0);
    const double real = GetIniDouble(c, section, key, 0.5);
    (void)real;

    // A section added at the end never lends its keys to an earlier one.
    const std::string longer = text + "\n[Later]\n" + key + "=12345\n";
    FUZZ_CHECK(GetIniInt(longer.c_str(), section, key, 555) == number);
    // A key line right after a header at the start of the text is found.
    const std::string first = "[" + section + "]\n" + key + "=77\n" + text;
    FUZZ_CHECK(GetIniInt(first.c_str(), section, key, 555) == 77);

    for (const std::string& tag : {"[" + section + "]", section}) {
        const std::string value = GetIniString(c, tag, key, "fallback");
        FUZZ_CHECK(value.size() <= 1023);
        FUZZ_CHECK(value.find('\n') == std::string::npos);
        if (IsUtf8(text, Utf8Tail::MustBeWhole))
            FUZZ_CHECK(IsUtf8(value, Utf8Tail::MustBeWhole));
    }

    const Settings settings = ReadSettings(c, "/game/");
    FUZZ_CHECK(settings.CellSize == 4 || settings.CellSize == 8 || settings.CellSize == 16 || settings.CellSize == 32);
    FUZZ_CHECK(settings.CellNo >= 3 && settings.CellNo <= 5);
    FUZZ_CHECK(settings.AnimIntrvl >= 5 && settings.AnimMaxNo <= 32);
    FUZZ_CHECK(settings.SpecialNumbers.size() <= 10);
    FUZZ_CHECK(!(settings.Options.BarAuto && settings.Options.BarShift));
    const std::string written = WriteSettings(settings);
    FUZZ_CHECK_SAME(WriteSettings(ReadSettings(written.c_str(), "/game/")), written);
    return 0;
}
