#include "program_info.h"

#include <iostream>

#include "rows_at_blanks.h"

namespace {

const char kHelpStart[] =
    "usage: brevlin [--help | --version]\n"
    "Drills a vocabulary list: two practice drills, a quiz and a test, each answer\n"
    "judged at once. Start it in a folder that holds notes/: it asks for a list's\n"
    "name, loads notes/NAME.txt and remembers the list in data.bin.\n"
    "\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "A list holds one term|definition record a line, no line end after the last.\n";

}  // namespace

std::string inRows(const std::string& text) {
    std::string rows;
    for (const std::string& row : rowsAtBlanks(text, 80)) rows += row + '\n';
    return rows;
}

std::string programInfo(const std::string& argument, const std::string& checkCommand,
                        const std::string& importCommand) {
    if (argument == "--help") return kHelpStart + inRows(checkCommand + " tells why a list is refused; " + importCommand +
                                                         " makes a list of another trainer's export (a spreadsheet, "
                                                         "Anki, Quizlet, KVTML).");
    if (argument == "--version") return "brevlin " BREVLIN_VERSION "\n";
    return {};
}

int usageError(const ToolTexts& tool, const std::string& problem) {
    std::cerr << tool.name << ": " << problem << '\n' << tool.usage;
    return 2;
}

std::optional<int> answeredInformation(const ToolTexts& tool, bool help, bool version) {
    if (help)
        std::cout << tool.usage << tool.help;
    else if (version)
        std::cout << tool.name << " " BREVLIN_VERSION "\n";
    else
        return std::nullopt;
    return 0;
}
