/*
 * Builds the default output path: "in/my list.csv" has the stem "my list" and gives
 * notes/my_list.txt.
 */
#include "list_names.h"

#include <filesystem>

#include "case_folding.h"
#include "list_folder.h"

std::string reachableListName(std::string name) {
    // Compared unsigned, since UTF-8 bytes above 127 would be negative as signed chars and turn
    // into _.
    for (char& c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7F') c = '_';
    if (lettersInCapitals(name) == "EXIT") name += '_';
    return name;
}

std::string defaultListPath(const std::string& input) {
    return listFileOfName(reachableListName(std::filesystem::path(input).stem().string()));
}
