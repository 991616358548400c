/*
 * Writes coloured bands and the fixed screens to standard output. The line setters share setLine,
 * which pads the text to a band between two colour changes, while the block setters leave their
 * colour in force for whatever is written next. standardFormatting has to run before the first
 * band, because setLine relies on the left adjustment it leaves on the stream.
 */
#include "screens.h"

#include <iomanip>
#include <iostream>

#include "terminal.h"

Whiteboard::Whiteboard() { setWindowColours(); }

void Whiteboard::setBlockNormal() { setTextAttribute(NORMAL); }
void Whiteboard::setBlockInput() { setTextAttribute(INPUT); }
void Whiteboard::setBlockSystem() { setTextAttribute(SYSTEM); }
void Whiteboard::setBlockMessage() { setTextAttribute(MESSAGE); }
void Whiteboard::setBlockNotification() { setTextAttribute(NOTIFICATION); }

void Whiteboard::setLineHeader(const std::string& message) { setLine(HEADER, message); }
void Whiteboard::setLineMessage(const std::string& message) { setLine(MESSAGE, message); }
void Whiteboard::setLineWarning(const std::string& message) { setLine(WARNING, message); }
void Whiteboard::setLineCategory(const std::string& message) { setLine(CATEGORY, message); }
// One space is enough: the padding in setLine fills the other 79 columns in the header colour.
void Whiteboard::setHeaderBlank() { setLine(HEADER, " "); }

void Whiteboard::standardFormatting() { std::cout << std::fixed << std::setprecision(2) << std::left; }

// No line end follows: an 80-column console moves to the next row by itself.
void Whiteboard::setLine(int colour, const std::string& message) {
    setTextAttribute(colour);
    // setw lasts for one insertion, so each band sets it again. It is a minimum width: 100
    // characters go out whole and run 20 columns into the next row.
    std::cout << std::setw(kBandWidth) << message;
    setTextAttribute(NORMAL);
}

void getHeader() {
    console.setHeaderBlank();
    console.setLineHeader(" Brevlin v1.4");
    console.setLineHeader(std::string(kBandWidth, '-'));
    console.setLineHeader(kCreditLine);
    console.setHeaderBlank();
}

// These rows are narrower than the console, so unlike the bands they need their own line ends.
void getMenu() {
    std::cout << "****************************************\n"
                 "* Main Menu                            *\n"
                 "****************************************\n"
                 "1. Practice Terms (Using Keywords)\n"
                 "2. Practice Terms (Using Definitions)\n"
                 "3. Take a quiz\n"
                 "4. Take test (all terms)\n"
                 "5. Exit Program\n";
}
