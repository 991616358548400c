// Colours, coloured bands and the two fixed screens: the banner and the menu.
#pragma once

#include <string>

// Console attributes: foreground in the low four bits (blue 1, green 2, red 4,
// intensity 8), background in the next four.
enum class Colour : int {
    Normal = 0xF0,        // black on bright white
    Input = 0xF9,         // light blue on bright white
    System = 0xF7,        // light grey on bright white
    Message = 0xF2,       // green on bright white
    Notification = 0xF5,  // purple on bright white
    Urgent = 0xFC,        // light red on bright white
    Warning = 0xEC,       // light red on light yellow
    Header = 0x1F,        // bright white on blue
    Category = 0x9F,      // bright white on light blue
};

// The width of the console every band is made for.
constexpr int kBandWidth = 80;

// The fourth row of the banner: who wrote Brevlin and when it was finished.
constexpr const char* kCreditLine = " Written by the Brevlin team, completed 14 December 2026";

// Sets the colour of everything written after it.
void useColour(Colour colour);

// The band painters: a band is one row of kBandWidth characters in its
// colour, the message at its left, with Normal put back after it. No line end
// follows: an 80-column console moves to the next row by itself.
void showBand(Colour colour, const std::string& message);
void showHeaderBand(const std::string& message);
void showBlankHeaderBand();
void showMessageBand(const std::string& message);
void showCategoryBand(const std::string& message);
void showWarningBand(const std::string& message);
// A text of our own that may be longer than a row: one warning band for each
// row of it, broken at blanks.
void showWarningInRows(const std::string& text);


// The five-row banner, in Header; Normal is in force afterwards.
void showBanner();

// The eight rows of the main menu, in the colour in force.
void showMenu();
