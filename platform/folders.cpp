// The file search and the drives of the folder tree, on the POSIX calls:
// entries of one folder matching a name pattern, with the attributes the
// game looks at, and the mounted file systems a player may pick a folder on;
// the program's own place and the current folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/name_pattern.h"
#include "platform/platform.h"
#include "platform/program_folders.h"

namespace {

// The file systems the kernel makes up: nothing of a player's lives there.
const std::set<std::string> VirtualFileSystems = {
    "proc",   "sysfs",   "devtmpfs", "devpts",  "cgroup",     "cgroup2",  "securityfs", "debugfs",
    "tracefs", "pstore", "bpf",      "configfs", "fusectl",   "mqueue",   "hugetlbfs",  "binfmt_misc",
    "autofs", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs",
};

// Where the system keeps its own virtual folders, whatever is mounted there.
const std::set<std::string> SystemFolders = {"/proc", "/sys", "/dev", "/run"};

// One entry of the kernel's mount table. Point has its escapes already decoded, so it compares
// directly with real paths; Type is the kernel's name for the file system, such as "tmpfs".
struct Mount {
    std::string Point;  // without a trailing "/", except "/" itself
    std::string Type;
};

// Mount points are written with octal escapes for blanks and the like.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash counts as an escape only with three digits after it; the size test keeps the
        // look-ahead inside the text. "My\040Disk" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (text[i] == '\\' && i + 3 < text.size() && std::isdigit((unsigned char)text[i + 1]) &&
            std::isdigit((unsigned char)text[i + 2]) && std::isdigit((unsigned char)text[i + 3])) {
            out += char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            // Steps to the last digit; the loop's own increment then passes it.
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<Mount> ReadMounts()
{
    std::vector<Mount> mounts;
    std::ifstream file("/proc/self/mounts");
    std::string device, point, type;
    std::string rest;
    // Blanks inside a name are escaped, so splitting at white space keeps the fields apart. The
    // options and numbers after the type are read off with the rest of the line. If the table
    // cannot be opened, the list stays empty.
    while (file >> device >> point >> type) {
        std::getline(file, rest);
        mounts.push_back({Unescape(point), type});
    }
    return mounts;
}

bool IsVirtualMount(const std::vector<Mount>& mounts, const std::string& path)
{
    // The last mount of a point is the one seen there.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
        if (it->Point == path)
            return VirtualFileSystems.count(it->Type) > 0;
    return false;
}

bool IsUnder(const std::string& path, const std::string& folder)
{
    // The character after the prefix must be a slash: "/media/disk" is under "/media",
    // "/mediaplayer" is not. The folder therefore has to come without a trailing slash.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

}  // namespace

// Collects what SearchFiles reports; its callback returns true throughout, so the search runs to
// the end. An empty result means no match or a folder that could not be opened.
std::vector<FoundFile> FindFiles(const std::string& pattern)
{
    std::vector<FoundFile> found;
    SearchFiles(pattern, [&found](const FoundFile& file) {
        found.push_back(file);
        return true;
    });
    return found;
}

// Hands over matches in the order the directory yields them, unsorted, until the callback returns
// false.
void SearchFiles(const std::string& pattern, const std::function<bool(const FoundFile&)>& each)
{
    const size_t slash = pattern.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
    const std::string given = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // As on the original platform, "*.*" also matches names without a dot.
    const std::string names = given == "*.*" ? std::string(1, '*') : given;

    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    // The descriptor belongs to the directory stream and ends with closedir; it must not be closed
    // separately.
    const int descriptor = dirfd(directory);
    struct stat folderStatus {};
    const bool haveFolderStatus = fstat(descriptor, &folderStatus) == 0;
    // The mount table is read at most once per search, and only when a folder on another device
    // turns up.
    std::vector<Mount> mounts;
    bool mountsRead = false;

    while (dirent* entry = readdir(directory)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!NameMatchesPattern(names.c_str(), name))
            continue;
        unsigned attributes = 0;
        if (name[0] == '.')
            attributes |= FileHidden;
        // Entries known to be neither folder nor link are spared the status calls. Some file
        // systems report no type, so unknown ones are examined too.
        const bool maybeFolder = entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (maybeFolder) {
            struct stat status {};
            // The entry itself is looked at first, since following it at once would hide that it
            // is a link.
            if (fstatat(descriptor, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
                attributes |= FileLink;
                // The second call follows the link. When its target is missing, the status is
                // cleared and the entry is reported as a link but not as a folder.
                if (fstatat(descriptor, name, &status, 0) != 0)
                    status = {};
            }
            if (S_ISDIR(status.st_mode)) {
                attributes |= FileDirectory;
                // Read-only means no write bit for owner, group or others: mode 0555 qualifies,
                // 0755 does not. Plain files do not get this attribute here.
                if ((status.st_mode & 0222) == 0)
                    attributes |= FileReadOnly;
                const std::string plain = folder + name;
                if (SystemFolders.count(plain)) {
                    attributes |= FileSystem;
                } else if (haveFolderStatus && status.st_dev != folderStatus.st_dev) {
                    // Another file system is mounted here: which one?
                    if (!mountsRead) {
                        mounts = ReadMounts();
                        mountsRead = true;
                    }
                    if (IsVirtualMount(mounts, plain))
                        attributes |= FileSystem;
                }
            }
        }
        if (!each({name, attributes}))
            break;
    }
    closedir(directory);
}

std::vector<DriveInfo> LogicalDrives()
{
    std::vector<DriveInfo> drives = {{"/", DriveType::Fixed}};
    // Holds accepted points without the trailing slash. A point skipped further down is not
    // entered, so a later mount on the same point is still considered.
    std::set<std::string> seen = {"/"};
    std::vector<DriveInfo> others;
    for (const Mount& mount : ReadMounts()) {
        const std::string& point = mount.Point;
        if (seen.count(point) || point.empty() || point[0] != '/')
            continue;
        bool system = false;
        // Removable media are often mounted below "/run/media", which is why that branch is exempt
        // from the exclusion of "/run".
        for (const std::string& folder : SystemFolders)
            if (IsUnder(point, folder) && !IsUnder(point, "/run/media"))
                system = true;
        if (system)
            continue;
        DriveType type = DriveType::Unknown;
        const std::string& fs = mount.Type;
        // The file system type goes before the location: a udf disc under "/media" becomes CdRom,
        // not Removable.
        if (fs == "iso9660" || fs == "udf")
            type = DriveType::CdRom;
        else if (fs == "tmpfs" || fs == "ramfs")
            type = DriveType::RamDisk;
        else if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs == "fuse.sshfs")
            type = DriveType::Remote;
        else if (IsUnder(point, "/media") || IsUnder(point, "/run/media"))
            type = DriveType::Removable;
        if (type == DriveType::Unknown)
            continue;  // reached through "/" like any other folder
        struct stat status {};
        // A mount point can also be a single file, or out of reach; neither can be offered as a
        // drive.
        if (stat(point.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            continue;
        seen.insert(point);
        others.push_back({point + "/", type});
    }
    // Sorted apart from the root, so that "/" stays first in the list.
    std::sort(others.begin(), others.end(), [](const DriveInfo& a, const DriveInfo& b) { return a.Root < b.Root; });
    drives.insert(drives.end(), others.begin(), others.end());
    return drives;
}

std::string RunningProgramFile()
{
    std::error_code error;
    // The kernel keeps this link pointing at the running executable. With the error argument a
    // failure does not throw and gives an empty string.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.string();
}

std::string WorkingFolder()
{
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    // Trailing slashes go, but "/" itself stays whole. If the current folder cannot be determined,
    // the path is empty and the loop does not run.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
