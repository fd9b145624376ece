// The DIB decoder and stretcher on any header, colour table and pixel data.
// Input: the destination width and height and the source rectangle (one
// byte each), the length of the information block (two bytes), the block,
// then the pixel data.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dib_decode.h"

namespace {

int32_t Int32At(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const int dw = data[0] % 65;
    const int dh = data[1] % 65;
    const int sx = int8_t(data[2]);
    const int sy = int8_t(data[3]);
    const int sw = data[4] % 65;
    const int sh = data[5] % 65;
    size_t infoSize = size_t(data[6] | data[7] << 8);
    data += 8;
    size -= 8;
    if (infoSize > size)
        infoSize = size;
    // Copies, so that the sanitizer sees every read past either block.
    const std::vector<uint8_t> info(data, data + infoSize);
    const std::vector<uint8_t> pixels(data + infoSize, data + size);

    std::vector<uint32_t> out;
    const bool decoded = DecodeDibStretched(info.data(), info.size(), pixels.data(), pixels.size(), sx, sy, sw, sh,
                                            dw, dh, out);
    if (decoded) {
        FUZZ_CHECK(out.size() == size_t(dw) * size_t(dh));
        for (uint32_t pixel : out)
            FUZZ_CHECK(pixel <= 0xFFFFFF);
    }

    // A small image decoded whole at its own size holds at each place the
    // pixel that a one-pixel rectangle of that place decodes to.
    if (info.size() < 12)
        return 0;
    const int32_t width = Int32At(info.data() + 4);
    int32_t height = Int32At(info.data() + 8);
    if (height < 0 && height != INT32_MIN)
        height = -height;
    if (width <= 0 || height <= 0 || width > 24 || height > 24)
        return 0;
    std::vector<uint32_t> whole;
    if (!DecodeDibStretched(info.data(), info.size(), pixels.data(), pixels.size(), 0, 0, width, height, width,
                            height, whole))
        return 0;
    FUZZ_CHECK(whole.size() == size_t(width) * size_t(height));
    for (int y = 0; y < height; y += 3) {
        for (int x = 0; x < width; x += 3) {
            std::vector<uint32_t> one;
            FUZZ_CHECK(DecodeDibStretched(info.data(), info.size(), pixels.data(), pixels.size(), x, y, 1, 1, 1, 1,
                                          one));
            FUZZ_CHECK(one.size() == 1 && one[0] == whole[size_t(y) * size_t(width) + size_t(x)]);
        }
    }
    return 0;
}
