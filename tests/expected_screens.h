// Texts the tests expect on screen, written out once as a user would see them.
#pragma once

#include <string>

inline const std::string kMenuRows =
    "****************************************\n"
    "* Main Menu                            *\n"
    "****************************************\n"
    "1. Practice Terms (Using Keywords)\n"
    "2. Practice Terms (Using Definitions)\n"
    "3. Take a quiz\n"
    "4. Take test (all terms)\n"
    "5. Exit Program\n";
