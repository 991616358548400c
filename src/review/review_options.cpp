#include "review_options.h"

#include <cstdlib>
#include <vector>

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

// Takes the value of an option given as --name VALUE or --name=VALUE.
bool valueOf(const std::string& name, const std::vector<std::string>& arguments, size_t& i, std::string& value) {
    const std::string& argument = arguments[i];
    if (argument.rfind(name + "=", 0) == 0) {
        value = argument.substr(name.size() + 1);
        return true;
    }
    if (argument != name || i + 1 >= arguments.size()) return false;
    value = arguments[++i];
    return true;
}

}  // namespace

std::optional<ReviewOptions> reviewOptionsFrom(int argc, const char* const* argv, std::string& problem) {
    ReviewOptions options;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        const auto given = [&](const char* name) { return valueOf(name, arguments, i, value); };
        const auto bad = [&](const char* what) {
            problem = std::string(what) + ": " + value;
            return std::nullopt;
        };
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (!options.list.empty()) {
                problem = "one list at most: " + argument;
                return std::nullopt;
            }
            options.list = argument;
        } else if (argument == "--") optionsEnded = true;
        else if (argument == "--help") options.help = true;
        else if (argument == "--version") options.version = true;
        else if (argument == "--stats") options.stats = true;
        else if (argument == "--no-fuzz") options.session.scheduler.fuzz = false;
        else if (given("--ask")) {
            if (!sides(value, options.session.sides)) return bad("--ask takes definitions, terms or both");
        } else if (given("--new")) {
            if (!wholeNumber(value, options.session.newPerDay)) return bad("--new takes a whole number");
        } else if (given("--retention")) {
            if (!retention(value, options.session.scheduler.retention))
                return bad("--retention takes a number from 0.7 to 0.99");
        } else if (given("--parameters")) {
            const auto parameters = parametersFrom(value);
            if (!parameters) return bad("--parameters takes FSRS-6's 21 numbers, parted by commas");
            options.session.scheduler.w = *parameters;
        } else if (given("--database")) options.database = value;
        else if (given("--export-log")) options.exportLog = value;
        else {
            problem = "unknown option or missing value: " + argument;
            return std::nullopt;
        }
    }
    return options;
}
