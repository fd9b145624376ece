// Files as the game's own files need them: a read never waits on a FIFO or
// a device, and a rewritten file is on the disk before it takes the old
// one's place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"

std::FILE* OpenRegularFileForReading(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // Opened without blocking, so that a FIFO does not wait for a writer;
    // only a regular file is read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (!file)
        ::close(descriptor);
    return file;
}

bool IsFileReadOnly(const std::string& path)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return false;
    // No write permission at all counts even for a user the system would
    // let write anyway, as a read-only attribute does elsewhere.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool FlushFileToDisk(std::FILE* file)
{
    if (!file || std::fflush(file) != 0)
        return false;
    return ::fsync(::fileno(file)) == 0;
}

void FlushFolderToDisk(const std::string& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}
