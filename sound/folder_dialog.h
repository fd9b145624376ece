// The folder dialog: a tree of the drives and their folders, in which the
// player picks the sound folder.
#pragma once

#include <string>

#include "platform/platform.h"

// Runs the folder dialog modally; afterwards ChosenFolder (sound_dialog.h)
// holds the folder picked with OK, or SoundFolder after Cancel.
void RunFolderDialog();

// Inserts, sorted, the folders matching the pattern (a folder followed by
// "*.*") under the parent item, each marked when it has folders of its own;
// returns whether any was inserted. Their own folders are read when they
// are expanded or selected.
bool AddFolderTree(DialogId tree, const std::string& pattern, TreeItem parent);
// Expands and selects the items along the path, reading their folders, as
// deep as the tree holds the path.
void ExpandToFolder(DialogId tree, const std::string& path);
// The item's folder from its drive down, ending with "/".
std::string BuildFolderPath(DialogId tree, TreeItem item);
