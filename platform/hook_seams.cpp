/*
 * Defines the seam pointers; null is constant initialisation, so hooks set during loading persist.
 */
#include "platform/hook_seams.h"

namespace HookSeams {

bool (*AnswerFileDialog)(FileDialogRequest&, bool&) = nullptr;
void (*WindowCopied)(const SurfaceCopyRecord&) = nullptr;
bool (*FileReplaceFails)(FileReplaceFault) = nullptr;

}  // namespace HookSeams
