// Conversion of text from the original platform's Japanese code page.
#include <iconv.h>

#include <cerrno>

#include "platform/platform.h"

bool ConvertCp932ToUtf8(const std::string& text, std::string& converted)
{
    converted.clear();
    // glibc knows the code page as CP932; "SHIFT_JIS" lacks its extensions.
    iconv_t descriptor = iconv_open("UTF-8", "CP932");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open reports failure as this very pointer
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        return false;

    // Double-byte characters grow by half, half-width kana triple; start
    // with room for the common case and grow when the output runs out.
    std::string output(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* out = output.data();
    size_t outLeft = output.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                const size_t used = output.size() - outLeft;
                output.resize(output.size() * 2);
                out = output.data() + used;
                outLeft = output.size() - used;
                continue;
            }
            ok = false;  // an invalid or incomplete sequence
            break;
        }
    }
    iconv_close(descriptor);
    if (!ok)
        return false;
    output.resize(output.size() - outLeft);
    converted.swap(output);
    return true;
}
