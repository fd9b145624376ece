// Files as the game's own files need them, on Windows' wide calls: only
// files on a disk are read (never a pipe, a console or another device, and
// an open never waits), and a file is replaced in one step, through a
// temporary file of its own, on the disk before it takes the old one's
// place; links are followed only to files.
#include <windows.h>
#include <bcrypt.h>
#include <fcntl.h>
#include <io.h>
// The system's ReplaceFile is a macro for ReplaceFileW; the game's own
// ReplaceFile is defined here.
#undef ReplaceFile

#include <cstdio>
#include <string>

#include "platform/hook_seams.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file on a disk, as the handle says; not a folder, pipe or device.
bool IsDiskFile(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Opens what the path names, links followed, only to look at it.
HANDLE OpenToLookAt(const std::wstring& path)
{
    return CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A stdio stream over a handle, which the stream then owns.
std::FILE* StreamOf(HANDLE handle, int flags, const char* mode)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, mode);
    if (!file)
        _close(descriptor);
    return file;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return nullptr;
    // A named pipe with no instance free fails at once rather than waits;
    // whatever opened is read only when it is a file on a disk.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    if (!IsDiskFile(handle)) {
        CloseHandle(handle);
        return nullptr;
    }
    return StreamOf(handle, _O_RDONLY | _O_BINARY, "rb");
}

bool IsRegularFile(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return false;
    HANDLE handle = OpenToLookAt(wide);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool regular = IsDiskFile(handle);
    CloseHandle(handle);
    return regular;
}

bool FileExists(const std::string& path)
{
    return IsRegularFile(path);
}

bool PathExists(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    // The entry's own attributes: a link is there even when what it names
    // is not.
    return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// A fault a test asked for at this step; never in the shipped program.
bool Injected(FileReplaceFault step)
{
    return HookSeams::FileReplaceFails && HookSeams::FileReplaceFails(step);
}

// Where the new file goes, links followed; false when nothing may take the
// place of what stands there.
bool ReplacedPath(const std::wstring& path, std::wstring& replaced)
{
    replaced = path;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Nothing there (or a folder that cannot be searched): the temporary
    // file's creation decides.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // A rename over a link would replace the link: the file it names is
    // rewritten where it lies, and only a file on a disk is.
    HANDLE handle = OpenToLookAt(path);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool found = IsDiskFile(handle);
    if (found) {
        std::wstring target(MAX_PATH, L'\0');
        DWORD length = GetFinalPathNameByHandleW(handle, target.data(), DWORD(target.size()), FILE_NAME_NORMALIZED);
        if (length >= target.size()) {
            target.resize(length);
            length = GetFinalPathNameByHandleW(handle, target.data(), DWORD(target.size()), FILE_NAME_NORMALIZED);
        }
        found = length > 0 && length < target.size();
        if (found) {
            target.resize(length);
            replaced = target;
        }
    }
    CloseHandle(handle);
    return found;
}

// The read-only attribute, or a file whose rights refuse this user the
// writing; the file itself is not changed by asking.
bool IsFileReadOnly(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return true;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(handle);
    return false;
}

// Six letters or digits no other process can guess.
std::wstring RandomTag()
{
    static const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        // Without the system's random numbers the clock still makes a name;
        // the exclusive creation keeps it safe anyway.
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        unsigned long long mixed = static_cast<unsigned long long>(now.QuadPart) ^ GetCurrentProcessId();
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(mixed);
            mixed >>= 8;
        }
    }
    std::wstring tag;
    for (unsigned char byte : bytes)
        tag.push_back(letters[byte % (sizeof letters / sizeof letters[0] - 1)]);
    return tag;
}

// A new file beside the replaced one, made by this call alone: an existing
// name, a planted link among them, is never opened.
HANDLE CreateTemporaryFile(const std::wstring& folder, const std::wstring& name, std::wstring& temporary)
{
    if (Injected(FileReplaceFault::NoTemporaryFile))
        return INVALID_HANDLE_VALUE;
    // Long names keep within the system's limit of a name's length.
    const std::wstring stem = name.size() <= 200 ? name : std::wstring(L"Kaitel");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + stem + L"." + RandomTag() + L".tmp";
        HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        // A folder of that name answers "access denied", as a folder
        // nobody may write does: only the name's being taken tries again.
        const DWORD error = GetLastError();
        const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                           (error == ERROR_ACCESS_DENIED && GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!taken)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

FileReplacement ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return FileReplacement::NotCreated;
    std::wstring replaced;
    if (!ReplacedPath(wide, replaced))
        return FileReplacement::NotReplaced;
    // A file the player made read-only is left as it is.
    if (IsFileReadOnly(replaced))
        return FileReplacement::ReadOnly;
    // The rename stays within one folder, so that it is one step.
    const size_t slash = replaced.find_last_of(L"\\:");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring(L".\\") : replaced.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? replaced : replaced.substr(slash + 1);

    std::wstring temporary;
    HANDLE handle = CreateTemporaryFile(folder, name, temporary);
    if (handle == INVALID_HANDLE_VALUE)
        return FileReplacement::NotCreated;
    std::FILE* file = StreamOf(handle, _O_WRONLY | _O_BINARY, "wb");
    if (!file) {
        DeleteFileW(temporary.c_str());
        return FileReplacement::NotCreated;
    }
    bool written = write(file);
    // On the disk before it takes the old file's place: a crash right
    // after the rename must not leave an empty file.
    written = written && std::fflush(file) == 0 &&
              FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) &&
              !Injected(FileReplaceFault::FlushFails);
    written = std::fclose(file) == 0 && written;
    if (!written) {
        DeleteFileW(temporary.c_str());
        return FileReplacement::NotWritten;
    }
    // One rename over the old file, which returns only once the new entry
    // is on the disk too (the folder's flush of the other systems).
    if (Injected(FileReplaceFault::RenameFails) ||
        !MoveFileExW(temporary.c_str(), replaced.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return FileReplacement::NotReplaced;
    }
    return FileReplacement::Replaced;
}
