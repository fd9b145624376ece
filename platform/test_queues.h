// What every backend's test builds keep the same way: the queued answers of
// the file dialog and the log of copies into the window surface. Only test
// builds (KAITEL_TEST_HOOKS) have them; the shipped program has none.
#pragma once

#include "platform/test_hooks.h"

#ifdef KAITEL_TEST_HOOKS
namespace TestQueues {

// Notes the request and, when a test queued an answer, gives it: true with
// answered set to whether the dialog was answered (a path, not Cancel).
bool TakeFileDialogAnswer(FileDialogRequest& request, bool& answered);

// Whether a test records the copies into the window surface: checked
// inline on every copy, so that the log costs the drawing nothing while off.
extern bool CopyLogEnabled;
// Logs a copy; called only while CopyLogEnabled.
void NoteCopy(const SurfaceCopyRecord& copy);

}  // namespace TestQueues
#endif
