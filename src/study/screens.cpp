#include "screens.h"

#include <iomanip>
#include <iostream>

#include "terminal.h"

Console::Console() { setWindowColours(); }

void Console::useColour(Colour colour) { setTextAttribute(static_cast<int>(colour)); }

void Console::showHeaderBand(const std::string& message) { showBand(Colour::Header, message); }
void Console::showMessageBand(const std::string& message) { showBand(Colour::Message, message); }
void Console::showWarningBand(const std::string& message) { showBand(Colour::Warning, message); }
void Console::showWarningBands(const std::string& text) {
    for (const std::string& row : rowsAtBlanks(text, kBandWidth)) showWarningBand(row);
}

void Console::showCategoryBand(const std::string& message) { showBand(Colour::Category, message); }
void Console::showBlankHeaderBand() { showBand(Colour::Header, " "); }

void Console::standardFormatting() { std::cout << std::fixed << std::setprecision(2) << std::left; }

// No line end follows: an 80-column console moves to the next row by itself.
void Console::showBand(Colour colour, const std::string& message) {
    useColour(colour);
    std::cout << std::setw(kBandWidth) << message;
    useColour(Colour::Normal);
}

void showBanner() {
    console.showBlankHeaderBand();
    console.showHeaderBand(" Brevlin v" BREVLIN_VERSION);
    console.showHeaderBand(std::string(kBandWidth, '-'));
    console.showHeaderBand(kCreditLine);
    console.showBlankHeaderBand();
}

void showMenu() {
    std::cout << "****************************************\n"
                 "* Main Menu                            *\n"
                 "****************************************\n"
                 "1. Practice Terms (Using Keywords)\n"
                 "2. Practice Terms (Using Definitions)\n"
                 "3. Take a quiz\n"
                 "4. Take test (all terms)\n"
                 "5. Exit Program\n";
}

std::vector<std::string> rowsAtBlanks(const std::string& text, size_t width) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (text.size() - start > width) {
        size_t blank = text.rfind(' ', start + width);
        if (blank == std::string::npos || blank <= start) blank = text.find(' ', start + width);
        if (blank == std::string::npos) break;
        rows.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    rows.push_back(text.substr(start));
    return rows;
}
