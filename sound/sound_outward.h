// What sound/ and dialogs/ expect of the window, which defines these names
// and includes this header: the few things of the window a dialog or a
// sound option must have done before it goes on.
#pragma once

#include <string>

#include "platform/tile_file.h"

// Stops the animation timer when it runs (window/tile_animation.cpp).
void StopAnimTimer();
// Sets every menu tick from the options record (window/option_ticks.cpp).
void ShowOptionTicks();
// True, after the Message sound and an error box, for a chosen file or
// folder name that Kaitel.ini cannot hold (window/settings_apply.cpp).
bool RefuseNameWithLineEnd(const std::string& name);
// Takes a bitmap resource of the program; false when there is none
// (window/tile_bitmap.cpp).
bool LoadDibResource(int number, Dib& dib);
