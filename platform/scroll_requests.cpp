// What a scroll request asks of a dialog's scroll bar, the same for every
// dialog that has one.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/platform.h"

int RequestedScrollPosition(const DialogMessage& request, int position, int pageStep)
{
    int64_t wanted = position;
    switch (request.Code) {
    case ScrollLineLeft: wanted -= 1; break;
    case ScrollLineRight: wanted += 1; break;
    case ScrollPageLeft: wanted -= pageStep; break;
    case ScrollPageRight: wanted += pageStep; break;
    // Only the release of the thumb moves the bar; while it is dragged the
    // position stays where it was.
    case ScrollThumbPosition: wanted = request.Position; break;
    default: break;
    }
    return int(std::clamp<int64_t>(wanted, INT_MIN, INT_MAX));
}
