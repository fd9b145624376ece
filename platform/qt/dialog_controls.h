// The dialogs' own controls, each in a file of its own: the list box
// (platform/qt/list_box.cpp) and the scroll bar (platform/qt/scroll_bar.cpp).
// They report to the dialog's procedure through platform_internal.h.
#pragma once

#include <vector>

#include "platform/platform.h"

class QListWidget;
class QScrollBar;
class QString;
class QWidget;

namespace PlatformInternal {

// A list box with a template's style (ControlNotify, ControlTabStops and the
// rest); tabWidth is the distance of its tab stops in pixels, 0 for none.
QListWidget* BuildListBox(QWidget* window, DialogId dialog, int id, unsigned style, int tabWidth);
// Whether the list keeps its rows in order of their text (ControlSorted),
// and where a new row goes then: after the rows that sort before it or
// equal it, without regard to letter case.
bool IsSortedList(const QListWidget* list);
int SortedRowPosition(QListWidget* list, const QString& row);
// Where each tab-separated column of a row is drawn, in pixels from the
// row's left edge (one entry for a list without tab stops; none for a row
// not in the list).
std::vector<int> ListBoxColumnStarts(QListWidget* list, int row);

// A horizontal scroll bar whose every press, drag and key is a scroll
// request to the procedure; it moves only when the game sets its position.
QScrollBar* BuildScrollBar(QWidget* window, DialogId dialog, int id);

}  // namespace PlatformInternal
