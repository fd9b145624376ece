// The folder dialog. The tree shows each drive's folders, left out those
// the player would not keep sounds in: hidden ones, those nobody may
// write, the system's virtual ones, and links. A folder's subfolders are
// read only when it is expanded or selected, and on opening only along the
// stored folder's path, so that the dialog opens at once on any disk; each
// folder read is looked into only far enough to know whether it has an
// expand button. The tree then holds what reading it all would show.
#include "sound/folder_dialog.h"

#include "resources/resources.h"
#include "sound/sound_dialog.h"
#include "sound/sound_events.h"
#include "sound/sound_outward.h"

namespace {

// Patterns and paths fit in a buffer of this size.
constexpr size_t PathBuffer = 1024;

struct TreeImages {
    int Removable = -1, RemovableSelected = -1;
    int Fixed = -1, FixedSelected = -1;
    int CdRom = -1, RamDisk = -1;
    int Folder = -1, OpenFolder = -1;
};
TreeImages Images;

int AddImage(DialogId dialog, int number)
{
    Dib dib;
    if (!LoadDibResource(number, dib))
        return -1;
    const size_t offset = PixelOffset(dib);
    if (offset > dib.Block.size())
        return -1;
    return AddTreeImage(dialog, FolderTreeItem, dib.Block.data(), offset, dib.Block.data() + offset,
                        dib.Block.size() - offset, &dib.Scaled);
}

void BuildImageList(DialogId dialog)
{
    Images.CdRom = AddImage(dialog, CdRomBitmap);
    Images.Removable = AddImage(dialog, RemovableDriveBitmap);
    Images.Fixed = AddImage(dialog, FixedDriveBitmap);
    Images.Folder = AddImage(dialog, FolderBitmap);
    Images.RamDisk = AddImage(dialog, RamDiskBitmap);
    Images.RemovableSelected = AddImage(dialog, RemovableDriveSelectedBitmap);
    Images.FixedSelected = AddImage(dialog, FixedDriveSelectedBitmap);
    Images.OpenFolder = AddImage(dialog, OpenFolderBitmap);
}

// A folder of the tree carries the folder attribute alone.
bool IsTreeFolder(const FoundFile& file)
{
    return file.Attributes == FileDirectory;
}

// The pattern for the folders inside one found by this pattern.
std::string SubfolderPattern(const std::string& pattern, const std::string& name)
{
    return pattern.substr(0, pattern.size() - 3) + name + "/*.*";
}

bool HasTreeFolder(const std::string& pattern)
{
    if (pattern.size() >= PathBuffer)
        return false;
    // Looked into only as far as the first folder.
    bool found = false;
    SearchFiles(pattern, [&found](const FoundFile& file) {
        found = IsTreeFolder(file);
        return !found;
    });
    return found;
}

std::string WithSlash(std::string text)
{
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// A drive or a folder whose folders have not been read has no children yet.
void ReadFoldersOnce(DialogId dialog, TreeItem item)
{
    if (item != TreeTopLevel && TreeItemChildren(dialog, FolderTreeItem, item).empty())
        AddFolderTree(dialog, BuildFolderPath(dialog, item) + "*.*", item);
}

void InsertDrives(DialogId dialog)
{
    for (const DriveInfo& drive : LogicalDrives()) {
        int image = Images.Fixed, selected = Images.FixedSelected;
        switch (drive.Type) {
        case DriveType::Removable:
            image = Images.Removable;
            selected = Images.RemovableSelected;
            break;
        case DriveType::CdRom: image = selected = Images.CdRom; break;
        case DriveType::RamDisk: image = selected = Images.RamDisk; break;
        default: break;  // fixed, network and unknown drives look alike
        }
        const TreeItem item = InsertTreeItem(dialog, FolderTreeItem, TreeTopLevel, drive.Root, image, selected);
        // Paths are told apart by letter case here.
        if (item != 0 && SoundFolder.compare(0, drive.Root.size(), drive.Root) == 0) {
            AddFolderTree(dialog, drive.Root + "*.*", item);
            ExpandToFolder(dialog, SoundFolder);
        }
    }
}

void EndFolderDialog(DialogId dialog, bool ok)
{
    ChosenFolder = SoundFolder;
    if (ok) {
        const TreeItem selected = SelectedTreeItem(dialog, FolderTreeItem);
        const std::string path = selected ? BuildFolderPath(dialog, selected) : std::string();
        if (!path.empty() && path.size() < PathBuffer)
            ChosenFolder = path;
    }
    Images = TreeImages{};
    EndModalDialog(dialog, ok ? OkButtonItem : CancelButtonItem);
}

int FolderDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init:
        BuildImageList(dialog);
        InsertDrives(dialog);
        return 1;
    case DialogMessageKind::Command:
        switch (message.Id) {
        case FolderTreeItem:
            if (message.Code == TreeSelectionChanged || message.Code == TreeItemExpanded)
                ReadFoldersOnce(dialog, message.Position);
            return 1;
        case OkButtonItem: EndFolderDialog(dialog, true); return 1;
        case CancelButtonItem: EndFolderDialog(dialog, false); return 1;
        default: return 0;
        }
    default:
        return 0;
    }
}

}  // namespace

bool AddFolderTree(DialogId dialog, const std::string& pattern, TreeItem parent)
{
    if (pattern.size() >= PathBuffer)
        return false;
    bool added = false;
    for (const FoundFile& file : FindFiles(pattern)) {
        if (!IsTreeFolder(file))
            continue;
        const TreeItem item = InsertTreeItem(dialog, FolderTreeItem, parent, file.Name, Images.Folder, Images.OpenFolder);
        if (item == 0)
            continue;
        added = true;
        SetTreeItemHasChildren(dialog, FolderTreeItem, item, HasTreeFolder(SubfolderPattern(pattern, file.Name)));
    }
    return added;
}

void ExpandToFolder(DialogId dialog, const std::string& path)
{
    std::vector<TreeItem> candidates = TreeItemChildren(dialog, FolderTreeItem, TreeTopLevel);
    std::string rest = path;
    for (;;) {
        TreeItem found = 0;
        std::string text;
        for (TreeItem candidate : candidates) {
            text = WithSlash(TreeItemText(dialog, FolderTreeItem, candidate));
            if (rest.compare(0, text.size(), text) == 0) {
                found = candidate;
                break;
            }
        }
        if (found == 0)
            return;
        ReadFoldersOnce(dialog, found);
        ExpandTreeItem(dialog, FolderTreeItem, found);
        SelectTreeItem(dialog, FolderTreeItem, found);
        // Past the item's own text: a drive's root may hold several "/".
        rest = rest.substr(text.size());
        if (rest.empty())
            return;
        candidates = TreeItemChildren(dialog, FolderTreeItem, found);
    }
}

std::string BuildFolderPath(DialogId dialog, TreeItem item)
{
    std::string result;
    for (TreeItem at = item; at != 0; at = TreeItemParent(dialog, FolderTreeItem, at))
        result.insert(0, WithSlash(TreeItemText(dialog, FolderTreeItem, at)));
    return result;
}

void RunFolderDialog()
{
    RunModalDialog(FolderDialogResource, FolderDialogProcedure);
}
