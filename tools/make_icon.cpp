// Packs PNG images into one icon file (.ico), the form a Windows program's
// icon resource takes: a directory of the images, then each PNG as it is.
//   make_icon <out.ico> <image.png>...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutDouble(std::vector<uint8_t>& out, uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

uint32_t BigEndian(const std::vector<uint8_t>& data, size_t at)
{
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon <out.ico> <image.png>...\n");
        return 2;
    }
    std::vector<std::vector<uint8_t>> images;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The signature, then the header chunk with the width and height.
        if (data.size() < 24 || data[1] != 'P' || data[2] != 'N' || data[3] != 'G' || data[12] != 'I') {
            std::fprintf(stderr, "make_icon: %s is no PNG image\n", argv[i]);
            return 1;
        }
        images.push_back(std::move(data));
    }
    std::vector<uint8_t> out;
    PutWord(out, 0);  // reserved
    PutWord(out, 1);  // an icon
    PutWord(out, uint32_t(images.size()));
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (const std::vector<uint8_t>& image : images) {
        const uint32_t width = BigEndian(image, 16), height = BigEndian(image, 20);
        out.push_back(width >= 256 ? 0 : uint8_t(width));  // 0 stands for 256
        out.push_back(height >= 256 ? 0 : uint8_t(height));
        out.push_back(0);  // no palette
        out.push_back(0);
        PutWord(out, 1);   // planes
        PutWord(out, 32);  // bits per pixel
        PutDouble(out, uint32_t(image.size()));
        PutDouble(out, offset);
        offset += uint32_t(image.size());
    }
    for (const std::vector<uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return file ? 0 : 1;
}
