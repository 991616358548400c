#include <iostream>
#include <string>

#include "menu_loop.h"
#include "program_info.h"

int main(int argc, char** argv) {
    if (argc == 2) {
        const std::string info = programInfo(argv[1]);
        if (!info.empty()) {
            std::cout << info;
            return 0;
        }
    }
    return runBrevlin();
}
