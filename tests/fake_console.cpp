// The console services for the unit tests, behaving as with output and input
// redirected, and the program-wide objects that the code under test uses.
#include "fake_console.h"

#include <fstream>

#include "list_selection.h"
#include "terminal.h"
#include "terminal_common.h"
#include "list_file.h"
#include "screens.h"

// In the program's order: the console first.
Whiteboard console;
std::ifstream vocabList;
std::ifstream iBinData;
std::ofstream oBinData;

std::vector<int>& attributesSet() {
    static std::vector<int> attributes;
    return attributes;
}

void setTextAttribute(int attribute) { attributesSet().push_back(attribute); }
void setWindowColours() {}
void clearScreen() {}
bool waitForKey() { return takeOneCharacter(); }
std::string visibleText(const std::string& text) { return text; }
