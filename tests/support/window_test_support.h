// Helpers shared by the tests that drive the real window and its dialogs on
// the Qt backend: commands, moves and dialog contents as a player meets
// them, and the parts of the toolkit's own widgets a click aims at.
#pragma once

#include <QPoint>
#include <QStyle>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

class QScrollBar;

// A menu or toolbar command to the main window, then what it set going.
void SendCommand(int id);

// Sets the option a menu item's tick shows, without its command: the options
// record first, then the ticks shown from it. Unticking a size or kind count
// that is not the ticked one changes nothing.
void SetOptionTick(int command, bool ticked);

// A move on the board as a player makes it: a click on the largest group.
// Fails the test when no group of two is left.
void PlayLargestGroup();

// The rows of a dialog's list, top to bottom.
std::vector<std::string> Rows(DialogId dialog, int id);

// Where to click on a horizontal scroll bar: the centre of the style's own
// part.
QPoint ScrollBarPart(QScrollBar* bar, QStyle::SubControl part);

// A mono, 16-bit, 44100 Hz WAV of the given samples.
void WriteMonoWave(const std::string& path, const std::vector<int16_t>& samples);
