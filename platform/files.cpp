// Files as the game's own files need them: only regular files are read, a
// read never waits on a FIFO or a device, links are followed to the file
// they name, and a rewritten file is on the disk before it takes the old
// one's place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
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

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool PathExists(const std::string& path)
{
    struct stat status;
    return !path.empty() && ::lstat(path.c_str(), &status) == 0;
}

std::string FollowFileLinks(const std::string& path)
{
    std::string current = path;
    // A loop of links ends somewhere; the last name reached is used, and
    // the write to it fails as the system decides.
    for (int step = 0; step < 40; ++step) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0)
            break;
        std::string next(target, size_t(length));
        if (next[0] != '/') {
            const size_t slash = current.rfind('/');
            if (slash != std::string::npos)
                next.insert(0, current, 0, slash + 1);
        }
        current = next;
    }
    return current;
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
