// What the fuzz targets share: a private folder for the files they write,
// whole-file reads and writes, and a check that reports a broken rule as a
// finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

// A fresh folder of this process, ending in "/". In memory where the
// system offers it, so that a run spends its time in the code.
inline std::string FuzzFolder()
{
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/kaitel-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern + "/";
    }
    return folder;
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A rule that must hold; a broken one stops the run with a finding.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: rule broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// Two texts that must be the same; on a difference both are left beside
// the run's files for the one who looks at the finding.
#define FUZZ_CHECK_SAME(actual, expected)                                                             \
    do {                                                                                              \
        const std::string fuzzActual = (actual);                                                      \
        const std::string fuzzExpected = (expected);                                                  \
        if (fuzzActual != fuzzExpected) {                                                             \
            WriteWholeFile(FuzzFolder() + "actual", fuzzActual);                                      \
            WriteWholeFile(FuzzFolder() + "expected", fuzzExpected);                                  \
            std::fprintf(stderr, "%s:%d: texts differ: %s != %s (see %sactual and %sexpected)\n",    \
                         __FILE__, __LINE__, #actual, #expected, FuzzFolder().c_str(),                \
                         FuzzFolder().c_str());                                                       \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)
