// Colours, coloured bands and the two fixed screens: the banner and the menu.
#pragma once

#include <string>

// Console attributes: foreground in the low four bits (blue 1, green 2, red 4,
// intensity 8), background in the next four.
constexpr int NORMAL = 0xF0;        // black on bright white
constexpr int INPUT = 0xF9;         // light blue on bright white
constexpr int SYSTEM = 0xF7;        // light grey on bright white
constexpr int MESSAGE = 0xF2;       // green on bright white
constexpr int NOTIFICATION = 0xF5;  // purple on bright white
constexpr int URGENT = 0xFC;        // light red on bright white
constexpr int WARNING = 0xEC;       // light red on light yellow
constexpr int HEADER = 0x1F;        // bright white on blue
constexpr int CATEGORY = 0x9F;      // bright white on light blue

// The width of the console every band is made for.
constexpr int kBandWidth = 80;

// The fourth row of the banner: who wrote Brevlin and when it was finished.
constexpr const char* kCreditLine = " Written by the Brevlin team, completed 14 December 2026";

// Block operations set the colour of everything written after them; line
// operations write one band of kBandWidth characters and put NORMAL back.
class Whiteboard {
public:
    Whiteboard();

    void setBlockNormal();
    void setBlockInput();
    void setBlockSystem();
    void setBlockMessage();
    void setBlockNotification();

    void setLineHeader(const std::string& message);
    void setLineMessage(const std::string& message);
    void setLineWarning(const std::string& message);
    void setLineCategory(const std::string& message);
    void setHeaderBlank();

    // Fixed notation, two decimals and left-adjusted fields on standard
    // output, for the whole run: the left adjustment puts band text at the
    // left of its band.
    void standardFormatting();

private:
    void setLine(int colour, const std::string& message);
};

// The program's one console.
extern Whiteboard console;

// The five-row banner, in HEADER; NORMAL is in force afterwards.
void getHeader();

// The eight rows of the main menu, in the colour in force.
void getMenu();
