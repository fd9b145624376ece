// The contract's quit request, in a file that sees no system header: the
// system has a function of the same name.
#include "platform/platform.h"

namespace Win32Internal {
void RequestQuit(int code);
}

void PostQuitMessage(int code)
{
    Win32Internal::RequestQuit(code);
}
