/*
 * Overwrites the shared dialog record in place, so a dialog shown afterwards starts from these
 * values.
 */
#include "files/file_dialog_record.h"

#include "files/files_outward.h"
#include "platform/platform.h"

void PrepareFileDialog(const std::string& currentFile, const std::string& filterName,
                       const std::string& filterPattern)
{
    FileDialogRecord.FilterName = filterName;
    FileDialogRecord.FilterPattern = filterPattern;
    // Reset on every call, so a command that saves must set it afterwards.
    FileDialogRecord.Save = false;
    // A path that was never set is stored as "(null)" in the settings file.
    if (!currentFile.empty() && currentFile != "(null)" && FileExists(currentFile)) {
        const size_t slash = currentFile.find_last_of('/');
        if (slash == std::string::npos) {
            FileDialogRecord.InitialFolder = ProgramDirectory;
            FileDialogRecord.FileName = currentFile;
        } else {
            // The slash stays with the folder, as in ProgramDirectory: "/a/b.ktl" gives "/a/" and
            // "b.ktl".
            FileDialogRecord.InitialFolder = currentFile.substr(0, slash + 1);
            FileDialogRecord.FileName = currentFile.substr(slash + 1);
        }
    } else {
        FileDialogRecord.InitialFolder = ProgramDirectory;
        // The shared record may still hold an earlier path, such as the stored tile image's.
        FileDialogRecord.FileName.clear();
    }
}
