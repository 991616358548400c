// brevlin-review's own colours, readable on the window's bright white:
// each verdict is a band of its own colour (green, yellow, red) whose words
// read 4.5:1 or more on it, and every text of the review reads as well on
// the window. Brevlin's own palette (screens.h) is too pale for that in
// places (its light grey is 1.3:1) and stays as it is for Brevlin.
// A green or yellow text cannot reach 4.5:1 on bright white in a terminal's
// sixteen colours, so the verdicts colour their bands, not their words.
#pragma once

#include "screens.h"

constexpr Colour kRightBand{0x20};     // black on green
constexpr Colour kNearMissBand{0x60};  // black on yellow
constexpr Colour kWrongBand{0x4F};     // bright white on red
constexpr Colour kAnswerText = Colour::Normal;  // as after every band
constexpr Colour kMarkedText{0xF4};    // red on bright white
constexpr Colour kKeyLine{0xF1};       // blue on bright white: the keys to press
constexpr Colour kReviewWarningBand{0xE0};  // black on light yellow
