// The shared file dialog's preparation: every file command fills the one
// file-dialog record (FileDialogRecord) this way before showing the dialog.
#pragma once

#include <string>

// Sets the file dialog's filter, and its folder and name from the current
// file when that is set and exists, else ProgramDirectory and no name.
void PrepareFileDialog(const std::string& currentFile, const std::string& filterName,
                       const std::string& filterPattern);
