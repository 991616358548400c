#include "screens.h"

#include <iostream>

#include "rows_at_blanks.h"
#include "terminal.h"

void useColour(Colour colour) { setTextAttribute(static_cast<int>(colour)); }

void showBand(Colour colour, const std::string& message) {
    useColour(colour);
    const size_t width = kBandWidth;
    std::cout << message;
    if (message.size() < width) std::cout << std::string(width - message.size(), ' ');
    useColour(Colour::Normal);
}

void showHeaderBand(const std::string& message) { showBand(Colour::Header, message); }
void showBlankHeaderBand() { showBand(Colour::Header, " "); }
void showMessageBand(const std::string& message) { showBand(Colour::Message, message); }
void showCategoryBand(const std::string& message) { showBand(Colour::Category, message); }
void showWarningBand(const std::string& message) { showBand(Colour::Warning, message); }

void showWarningInRows(const std::string& text) {
    for (const std::string& row : rowsAtBlanks(text, kBandWidth)) showWarningBand(row);
}

void showBanner() {
    showBlankHeaderBand();
    showHeaderBand(" Brevlin v" BREVLIN_VERSION);
    showHeaderBand(std::string(kBandWidth, '-'));
    showHeaderBand(kCreditLine);
    showBlankHeaderBand();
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
