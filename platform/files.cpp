// Files as the game's own files need them: only regular files are read, a
// read never waits on a FIFO or a device, and a file is replaced in one
// step, through a temporary file of its own, on the disk before it takes
// the old one's place; links are followed only to regular files.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/hook_seams.h"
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

bool FileExists(const std::string& path)
{
    return IsRegularFile(path);
}

bool PathExists(const std::string& path)
{
    struct stat status;
    return !path.empty() && ::lstat(path.c_str(), &status) == 0;
}

namespace {

// A fault a test asked for at this step; never in the shipped program.
bool Injected(FileReplaceFault step)
{
    return HookSeams::FileReplaceFails && HookSeams::FileReplaceFails(step);
}

// The file a symbolic link names, following link after link; the path
// itself when it is no link. A loop of links ends on a link, which is no
// regular file.
std::string FollowFileLinks(const std::string& path)
{
    std::string current = path;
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

// No write permission at all counts even for a user the system would let
// write anyway, as a read-only attribute does elsewhere.
bool IsFileReadOnly(const std::string& path)
{
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Where the new file goes, links followed; false when nothing may take the
// place of what stands there.
bool ReplacedPath(const std::string& path, std::string& replaced)
{
    struct stat status;
    replaced = path;
    // Nothing there (or a folder that cannot be searched): the temporary
    // file's creation decides.
    if (::lstat(path.c_str(), &status) != 0)
        return true;
    if (S_ISDIR(status.st_mode))
        return false;
    if (!S_ISLNK(status.st_mode))
        return true;
    // A rename over a link's target would replace whatever it names, a
    // device for instance: only a regular file is rewritten through one.
    replaced = FollowFileLinks(path);
    return ::lstat(replaced.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Six letters or digits no other process can guess.
std::string RandomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the system's random numbers the clock still makes a name;
        // the exclusive creation keeps it safe anyway.
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long mixed = static_cast<unsigned long long>(now.tv_nsec) ^
                                   static_cast<unsigned long long>(now.tv_sec) << 30;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(mixed);
            mixed >>= 8;
        }
    }
    std::string tag;
    for (unsigned char byte : bytes)
        tag.push_back(letters[byte % (sizeof letters - 1)]);
    return tag;
}

// A new file beside the replaced one, made by this call alone: an existing
// name, a planted link among them, is never opened. -1 when none can be
// made.
int CreateTemporaryFile(const std::string& folder, const std::string& name, std::string& temporary)
{
    if (Injected(FileReplaceFault::NoTemporaryFile)) {
        errno = EACCES;
        return -1;
    }
    // Long names keep within the system's limit of a name's length.
    const std::string stem = name.size() <= 200 ? name : std::string("Kaitel");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + stem + "." + RandomTag() + ".tmp";
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

void FlushFolderToDisk(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

FileReplacement ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    if (path.empty())
        return FileReplacement::NotCreated;
    std::string replaced;
    if (!ReplacedPath(path, replaced))
        return FileReplacement::NotReplaced;
    // A file the player made read-only is left as it is.
    if (IsFileReadOnly(replaced))
        return FileReplacement::ReadOnly;
    // The rename stays within one folder, so that it is one step.
    const size_t slash = replaced.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : replaced.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? replaced : replaced.substr(slash + 1);

    std::string temporary;
    const int descriptor = CreateTemporaryFile(folder, name, temporary);
    if (descriptor < 0)
        return FileReplacement::NotCreated;
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return FileReplacement::NotCreated;
    }
    bool written = write(file);
    // On the disk before it takes the old file's place: a crash right
    // after the rename must not leave an empty file.
    written = written && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0 && !Injected(FileReplaceFault::FlushFails);
    written = std::fclose(file) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        return FileReplacement::NotWritten;
    }
    if (Injected(FileReplaceFault::RenameFails) || ::rename(temporary.c_str(), replaced.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return FileReplacement::NotReplaced;
    }
    FlushFolderToDisk(folder);
    return FileReplacement::Replaced;
}
