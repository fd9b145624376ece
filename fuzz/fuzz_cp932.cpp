// Telling our lines from the original platform's, and the conversion from
// CP932: the result is always UTF-8, our own text is never touched, and the
// name widths never split a character.
#include <cstdint>
#include <string>

#include "files/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "platform/platform.h"

namespace {

// An independent reading of well-formed UTF-8 (RFC 3629), by code points.
bool IsUtf8Reference(const std::string& text, bool cutTailAllowed)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t point;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        size_t k = 1;
        for (; k < length && i + k < text.size(); ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3F);
        }
        if (k < length) {
            // Cut off: well-formed so far only when its first bytes could
            // still begin an allowed character.
            if (!cutTailAllowed)
                return false;
            const uint32_t low = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            const uint32_t high = length == 2 ? 0x7FF : length == 3 ? 0xFFFF : 0x10FFFF;
            const int missing = int(length - k) * 6;
            const uint32_t smallest = point << missing;
            const uint32_t largest = smallest | ((1u << missing) - 1);
            if (largest < low || smallest > high)
                return false;
            if (length == 3 && smallest >= 0xD800 && largest <= 0xDFFF)
                return false;
            return true;
        }
        const uint32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const bool whole = IsUtf8(text, Utf8Tail::MustBeWhole);
    const bool cut = IsUtf8(text, Utf8Tail::CutTailAllowed);
    FUZZ_CHECK(whole == IsUtf8Reference(text, false));
    FUZZ_CHECK(cut == IsUtf8Reference(text, true));
    FUZZ_CHECK(!whole || cut);

    std::string converted;
    if (ConvertCp932ToUtf8(text, converted))
        FUZZ_CHECK(IsUtf8(converted, Utf8Tail::MustBeWhole));

    // A name is always whole characters; our own lines stay as they are.
    const std::string line = LineAsUtf8(text, Utf8Tail::MustBeWhole);
    FUZZ_CHECK(IsUtf8(line, Utf8Tail::MustBeWhole));
    if (whole)
        FUZZ_CHECK(line == text);

    // A file's text: our lines byte for byte, the others converted where
    // they can be, and as many lines as before.
    const std::string decoded = TextAsUtf8(text);
    if (whole)
        FUZZ_CHECK(decoded == text);
    FUZZ_CHECK(IsUtf8(decoded, Utf8Tail::CutTailAllowed));
    size_t linesBefore = 0, linesAfter = 0;
    for (char c : text)
        linesBefore += c == '\n';
    for (char c : decoded)
        linesAfter += c == '\n';
    FUZZ_CHECK(linesBefore == linesAfter);
    FUZZ_CHECK(TextAsUtf8(decoded) == decoded);

    // Cutting to a width: a prefix, never wider, never splitting a UTF-8
    // character of a UTF-8 text, and a text that fits stays whole.
    const size_t width = size ? data[0] % 32 : 0;
    const std::string name = CutToCp932Width(line, width);
    FUZZ_CHECK(line.compare(0, name.size(), name) == 0);
    FUZZ_CHECK(Cp932Width(name) <= width);
    FUZZ_CHECK(IsUtf8(name, Utf8Tail::MustBeWhole));
    if (Cp932Width(line) <= width)
        FUZZ_CHECK(name == line);
    FUZZ_CHECK(Cp932Width(PadToCp932Width(name, width)) == width);
    FUZZ_CHECK(IsUtf8(CutToBytes(line, width), Utf8Tail::MustBeWhole));
    return 0;
}
