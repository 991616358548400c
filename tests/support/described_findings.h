// Findings as the unit tests compare them: one line each.
#pragma once

#include <string>
#include <vector>

#include "list_check.h"

// "LINE error TEXT" or "LINE warning TEXT", one a finding.
inline std::vector<std::string> described(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const Finding& f : findings)
        lines.push_back(std::to_string(f.line) + (f.error ? " error " : " warning ") + f.text);
    return lines;
}
