#include "screens.h"

#include <iostream>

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
