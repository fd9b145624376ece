// The file search and the drives of the folder tree, on Windows' wide
// calls: entries of one folder matching a name pattern, with the system's
// own attributes (the game's attribute bits are the same numbers), and the
// drive letters; the program's own place and the current folder.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/name_pattern.h"
#include "platform/platform.h"
#include "platform/program_folders.h"
#include "platform/win32/wide_text.h"

namespace {

// The attributes the game looks at; the rest (archive, compressed, not
// indexed...) tell it nothing.
unsigned GameAttributes(DWORD attributes)
{
    unsigned game = 0;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        game |= FileReadOnly;
    if (attributes & FILE_ATTRIBUTE_HIDDEN)
        game |= FileHidden;
    if (attributes & FILE_ATTRIBUTE_SYSTEM)
        game |= FileSystem;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        game |= FileDirectory;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        game |= FileLink;
    return game;
}

DriveType DriveTypeOf(UINT type)
{
    switch (type) {
    case DRIVE_REMOVABLE: return DriveType::Removable;
    case DRIVE_FIXED: return DriveType::Fixed;
    case DRIVE_REMOTE: return DriveType::Remote;
    case DRIVE_CDROM: return DriveType::CdRom;
    case DRIVE_RAMDISK: return DriveType::RamDisk;
    default: return DriveType::Unknown;
    }
}

}  // namespace

std::vector<FoundFile> FindFiles(const std::string& pattern)
{
    std::vector<FoundFile> found;
    SearchFiles(pattern, [&found](const FoundFile& file) {
        found.push_back(file);
        return true;
    });
    return found;
}

void SearchFiles(const std::string& pattern, const std::function<bool(const FoundFile&)>& each)
{
    const size_t slash = pattern.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
    const std::string given = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // As on every system the game knows, "*.*" also matches names without
    // a dot.
    const std::string names = given == "*.*" ? std::string(1, '*') : given;

    // Every entry, matched here: the system's own matching would also let
    // "*.wav" find "a.wave" through its short name.
    const std::wstring search = WidePath(folder + "*");
    if (search.empty())
        return;
    WIN32_FIND_DATAW entry;
    HANDLE handle = FindFirstFileExW(search.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring wide = entry.cFileName;
        if (wide == L"." || wide == L"..")
            continue;
        const std::string name = Utf8Text(wide);
        if (name.empty() || !NameMatchesPattern(names.c_str(), name.c_str()))
            continue;
        if (!each({name, GameAttributes(entry.dwFileAttributes)}))
            break;
    } while (FindNextFileW(handle, &entry));
    FindClose(handle);
}

std::vector<DriveInfo> LogicalDrives()
{
    std::vector<DriveInfo> drives;
    std::wstring roots(128, L'\0');
    DWORD length = GetLogicalDriveStringsW(DWORD(roots.size()), roots.data());
    if (length >= roots.size()) {
        roots.resize(length + 1);
        length = GetLogicalDriveStringsW(DWORD(roots.size()), roots.data());
    }
    if (length == 0 || length >= roots.size())
        return drives;
    // "C:\", "D:\" and so on, each ended by a zero, in the letters' order.
    for (const wchar_t* root = roots.c_str(); *root; root += wcslen(root) + 1) {
        const DriveType type = DriveTypeOf(GetDriveTypeW(root));
        if (type != DriveType::Unknown)
            drives.push_back({GamePath(root), type});
    }
    return drives;
}

std::string RunningProgramFile()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return std::string();
        // A path that filled the room may have been cut short.
        if (length < path.size()) {
            path.resize(length);
            return GamePath(path);
        }
        if (path.size() >= 32768)
            return std::string();
        path.resize(path.size() * 2);
    }
}

std::string WorkingFolder()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return std::string();
    std::wstring path(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, path.data());
    if (length == 0 || length >= size)
        return std::string();
    path.resize(length);
    std::string folder = GamePath(path);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
