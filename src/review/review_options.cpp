#include "review_options.h"

#include <cstdlib>
#include <vector>

#include "command_line.h"

namespace {

bool wholeNumber(const std::string& text, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < 0 || number > 1000000) return false;
    value = static_cast<int>(number);
    return true;
}

bool retention(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && value >= 0.7 && value <= 0.99;
}

bool sides(const std::string& text, AskedSides& value) {
    if (text == "definitions") value = AskedSides::Definitions;
    else if (text == "terms") value = AskedSides::Terms;
    else if (text == "both") value = AskedSides::Both;
    else return false;
    return true;
}

// Applies one option; says what is wrong with its value, if anything.
std::string taken(const GivenOption& option, ReviewOptions& options) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    SchedulerSettings& scheduler = options.session.scheduler;
    const auto bad = [&value](const char* what) { return std::string(what) + ": " + value; };
    if (name == "--help") options.help = true;
    else if (name == "--version") options.version = true;
    else if (name == "--stats") options.stats = true;
    else if (name == "--optimize") options.optimize = true;
    else if (name == "--leeches") options.leeches = true;
    else if (name == "--no-fuzz") scheduler.fuzz = false;
    else if (name == "--force") options.force = true;
    else if (name == "--reschedule") options.reschedule = true;
    else if (name == "--sync" && value.empty()) return "--sync takes a folder";
    else if (name == "--import-anki" && value.empty()) return "--import-anki takes an Anki package";
    else if (name == "--import-anki") options.ankiPackage = value;
    else if (name == "--sync") options.sync = value;
    else if ((name == "--database" || name == "--export-log") && value.empty()) return name + " takes a file name";
    else if (name == "--database") options.database = value;
    else if (name == "--export-log") options.exportLog = value;
    else if (name == "--ask" && !sides(value, options.session.sides))
        return bad("--ask takes definitions, terms or both");
    else if (name == "--new" && !wholeNumber(value, options.session.newPerDay))
        return bad("--new takes a whole number");
    else if (name == "--leech-after" && !wholeNumber(value, options.session.leechAfter))
        return bad("--leech-after takes a whole number (0: never)");
    else if (name == "--retention" && !retention(value, scheduler.retention))
        return bad("--retention takes a number from 0.7 to 0.99");
    else if (name == "--parameters") {
        const auto parameters = parametersFrom(value);
        if (!parameters) return bad("--parameters takes FSRS-6's 21 numbers, separated by commas");
        std::vector<std::string> changes;
        scheduler.w = clippedParameters(*parameters, changes);
        options.parametersGiven = true;
        for (const std::string& change : changes) options.notes.push_back("--parameters: " + change);
    }
    return {};
}

}  // namespace

std::optional<ReviewOptions> reviewOptionsFrom(int argc, const char* const* argv, std::string& problem) {
    const OptionNames names{{"--help", "--version", "--stats", "--optimize", "--leeches", "--no-fuzz", "--force",
                             "--reschedule"},
                            {"--ask", "--new", "--leech-after", "--retention", "--parameters", "--database",
                             "--export-log", "--sync", "--import-anki"}};
    const CommandLine line = commandLineOf(argc, argv, names);
    problem = line.problem;
    if (problem.empty() && line.operands.size() > 1) problem = "one list at most: " + line.operands[1];
    ReviewOptions options;
    for (size_t i = 0; i < line.options.size() && problem.empty(); ++i) problem = taken(line.options[i], options);
    if (!problem.empty()) return std::nullopt;
    if (!line.operands.empty()) options.list = line.operands[0];
    else if (!options.ankiPackage.empty()) problem = "--import-anki takes the list brevlin-import made of the package";
    if (!problem.empty()) return std::nullopt;
    return options;
}
