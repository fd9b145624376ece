// What the null desktop shows its test hooks (platform/null/test_hooks.cpp):
// its seams, empty in the shipped program (see platform/hook_seams.h), and
// the few of its parts the hooks drive.
#pragma once

#include <string>

#include "platform/platform.h"

namespace NullSeams {

// A message box is up: answer starts as its escape answer and may change.
extern void (*MessageBoxShowing)(const std::string& text, const std::string& caption, bool yesNo, int& answer);
// A modal dialog is up: button starts as Escape's command (2), which the
// dialog then gets, and may change.
extern void (*ModalDialogShowing)(DialogId dialog, int& button);

// Calls the window procedure now; returns its result (0 without one).
int SendToWindow(const WindowMessage& message);
// The command of the accelerator of this key, or 0.
int AcceleratorCommand(int key, bool control, bool shift);
// The modal dialog running innermost (0 when none).
DialogId InnermostModalDialog();

// Whether the main window is shown; whether its first paint has come (the
// steps for after it have run).
bool MainWindowShown();
bool FirstPaintDone();

}  // namespace NullSeams
