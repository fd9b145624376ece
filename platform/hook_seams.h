// Where the test hooks (platform/test_hooks.h) look into the backends. Every
// seam is empty in the shipped program, and a backend goes on as if it were
// not there; the hook files (test_hooks*.cpp), linked into test programs
// alone, set them as they load. The seams of one backend alone are in its
// own internal header.
#pragma once

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace HookSeams {

// A file dialog is about to show: true when a test answers it instead, with
// answered telling whether a file was chosen (then in request.FileName).
extern bool (*AnswerFileDialog)(FileDialogRequest& request, bool& answered);

// A copy into the window surface. Set only while a test records the copies
// and checked on every copy, so that the drawing pays for nothing more.
extern void (*WindowCopied)(const SurfaceCopyRecord& copy);

// A batch of cells copied into the window surface, each cell to the seam.
inline void NoteWindowCopies(SurfaceId destination, SurfaceId source, int w, int h, const CellCopy* copies,
                             size_t count)
{
    if (!WindowCopied || destination != WindowSurface)
        return;
    for (size_t i = 0; i < count; ++i)
        WindowCopied({copies[i].DestinationX, copies[i].DestinationY, w, h, source, copies[i].SourceX,
                      copies[i].SourceY});
}

// Whether ReplaceFile fails at this step, as a test asked.
extern bool (*FileReplaceFails)(FileReplaceFault step);

}  // namespace HookSeams
