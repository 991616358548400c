#include <iostream>
#include <string>

#include "companion_programs.h"
#include "menu_loop.h"
#include "program_file.h"
#include "program_info.h"
#include "standard_output.h"
#include "terminal.h"

int main(int argc, char** argv) {
    // First of all, so that the console is known before anything is written;
    // its end puts the terminal back.
    const ConsoleRun console;
    noteProgramArgument(argv[0]);
    if (argc == 2) {
        const std::string info =
            programInfo(argv[1], companionCommandHere("brevlin-check"), companionCommandHere("brevlin-import"));
        if (!info.empty()) {
            std::cout << info;
            // An answer lost (a full disk, a closed output) is said, as the tools say it.
            return statusAfterOutput("brevlin", 0);
        }
    }
    return runBrevlin();
}
