// What the hook files of every backend keep the same way: the queued answers
// of message boxes and modal dialogs and the log of message boxes. Only test
// programs link the hook files; the shipped program has none of this.
#pragma once

#include <string>
#include <vector>

#include "platform/test_hooks.h"

namespace TestQueues {

// Notes a message box about to show and gives the answer a test queued for
// it, or 0 when none waits.
int NoteMessageBox(const MessageBoxRecord& record);

// The answer a test queued for the next modal dialog; false when none waits.
struct ModalAnswer {
    std::vector<DialogItemInput> Inputs;
    int Button = 0;
};
bool TakeModalAnswer(ModalAnswer& answer);

}  // namespace TestQueues
