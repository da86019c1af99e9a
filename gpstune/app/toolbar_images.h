// The eight 16 by 15 images of the main frame's tool bar buttons, in button
// order: open, save, connect, disconnect, get configuration, send
// configuration, sensor configuration, print.
#pragma once

#include <wx/bitmap.h>

#include <array>

constexpr int kToolBarImageWidth = 16;
constexpr int kToolBarImageHeight = 15;

std::array<wxBitmap, 8> ToolBarImages();
