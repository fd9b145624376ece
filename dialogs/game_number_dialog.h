// Choosing a game by its number; the recent numbers of this run and the
// special numbers the player registered with a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// A new random game number, newest first in the list and shown in the field.
void AddRecentNumber(const std::string& number);

// Made hidden when first opened (0 until then), its lists filled with the
// numbers of the run so far; from then on only ever shown and hidden.
extern DialogId GameNumberDialog;

void CreateGameNumberDialog();
void OpenGameNumberDialog();
// The special numbers, each a text as the list holds it, in list order: the
// list itself is their only store.
void AppendSpecialNumber(const std::string& entry);
std::vector<std::string> SpecialNumberEntries();

// The game number a typed text stands for: its leading decimal integer after
// blanks and one sign, wrapping modulo 2^32; 0 when there are no digits.
int32_t LeadingGameNumber(const std::string& text);
