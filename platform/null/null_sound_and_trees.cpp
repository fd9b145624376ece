// The null desktop's sound, music and tree views: there is no audio device,
// so every sound is silent and the sequencer opens nothing; tree views are
// items kept in memory, sorted among their siblings as on screen.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace {

// Keeps each tree as a map of numbered nodes, with the order of siblings held apart in vectors of
// those numbers. The tree functions that do anything reach their control through FindTree and fall
// back to 0, -1 or an empty result when the dialog is gone. InsertTreeItem alone adds nodes and
// numbers, always together, so a listed number has a node. The sound functions keep no state.
constexpr int NoDevice = 2;

struct TreeNode {
    TreeItem Parent = TreeTopLevel;
    std::string Text;
    std::vector<TreeItem> Children;
};

struct Tree {
    std::map<TreeItem, TreeNode> Nodes;
    std::vector<TreeItem> TopLevel;
    TreeItem Selected = 0;
    TreeItem Last = 0;
    int Images = 0;
};

// One tree per dialog control; a dialog's id is never used again.
std::map<std::pair<DialogId, int>, Tree> Trees;

Tree* FindTree(DialogId dialog, int id)
{
    if (!DialogExists(dialog))
        return nullptr;
    // Indexing creates an empty tree on first use, even for a query. The pointer stays valid as
    // other trees are added, since map elements do not move.
    return &Trees[{dialog, id}];
}

char Lower(char c)
{
    // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters compare as they are.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SortsBefore(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

}  // namespace

bool PrepareSoundPlayer()
{
    return false;
}

void PlayWaveFile(const std::string&) {}

int SendMusicCommand(const std::string&, std::string* reply)
{
    if (reply)
        reply->clear();
    return NoDevice;
}

int AddTreeImage(DialogId dialog, int id, const uint8_t*, size_t, const uint8_t*, size_t, const std::vector<ScaledDib>*)
{
    Tree* tree = FindTree(dialog, id);
    // Only the count is kept: the first image gets 0, the next 1.
    return tree ? tree->Images++ : -1;
}

TreeItem InsertTreeItem(DialogId dialog, int id, TreeItem parent, const std::string& text, int, int)
{
    Tree* tree = FindTree(dialog, id);
    if (!tree || (parent != TreeTopLevel && !tree->Nodes.count(parent)))
        return 0;
    std::vector<TreeItem>& siblings = parent == TreeTopLevel ? tree->TopLevel : tree->Nodes[parent].Children;
    // Equal texts go after those already there: "b" inserted into "a", "B", "c" lands at index 2.
    auto place = std::upper_bound(siblings.begin(), siblings.end(), text, [tree](const std::string& t, TreeItem item) {
        return SortsBefore(t, tree->Nodes[item].Text);
    });
    // Counting up before use makes the first item 1, leaving 0 for no item.
    const TreeItem item = ++tree->Last;
    siblings.insert(place, item);
    tree->Nodes[item] = TreeNode{parent, text, {}};
    return item;
}

void SetTreeItemHasChildren(DialogId, int, TreeItem, bool) {}

TreeItem TreeItemParent(DialogId dialog, int id, TreeItem item)
{
    Tree* tree = FindTree(dialog, id);
    // The count test comes first because indexing an unknown item would add an empty node. A
    // top-level item also gives 0.
    return tree && tree->Nodes.count(item) ? tree->Nodes[item].Parent : 0;
}

std::vector<TreeItem> TreeItemChildren(DialogId dialog, int id, TreeItem item)
{
    Tree* tree = FindTree(dialog, id);
    if (!tree)
        return {};
    if (item == TreeTopLevel)
        return tree->TopLevel;
    return tree->Nodes.count(item) ? tree->Nodes[item].Children : std::vector<TreeItem>{};
}

std::string TreeItemText(DialogId dialog, int id, TreeItem item)
{
    Tree* tree = FindTree(dialog, id);
    return tree && tree->Nodes.count(item) ? tree->Nodes[item].Text : std::string();
}

void ExpandTreeItem(DialogId, int, TreeItem) {}

void SelectTreeItem(DialogId dialog, int id, TreeItem item)
{
    // Selecting 0 or an unknown item clears the selection.
    if (Tree* tree = FindTree(dialog, id))
        tree->Selected = tree->Nodes.count(item) ? item : 0;
}

TreeItem SelectedTreeItem(DialogId dialog, int id)
{
    Tree* tree = FindTree(dialog, id);
    return tree ? tree->Selected : 0;
}
