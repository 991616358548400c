/*
 * Puts a number before its noun; only 1 takes the singular, so zero gives "0 records".
 */
#include "counted.h"

std::string counted(std::uint64_t count, const std::string& noun) { return counted(count, noun, noun + "s"); }

std::string counted(std::uint64_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
