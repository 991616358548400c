#include <iostream>
#include <string>

#include "menu_loop.h"
#include "program_info.h"
#include "standard_output.h"
#include "terminal.h"

int main(int argc, char** argv) {
    // First of all, so that the window has its colours before anything is
    // written; its end puts the terminal back.
    const ConsoleRun console;
    if (argc == 2) {
        const std::string info = programInfo(argv[1]);
        if (!info.empty()) {
            std::cout << info;
            // An answer lost (a full disk, a closed output) is said, as the tools say it.
            return statusAfterOutput("brevlin", 0);
        }
    }
    return runBrevlin();
}
