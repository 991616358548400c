#include "locale_characters.h"

#include <cstdlib>
#include <string>

#include "case_folding.h"

namespace {

// The locale in force for characters, in lower case; empty when none is named.
std::string localeName(const char* lcAll, const char* lcCtype, const char* lang) {
    for (const char* candidate : {lcAll, lcCtype, lang}) {
        if (candidate != nullptr && candidate[0] != '\0') return lettersInLowerCase(candidate);
    }
    return "";
}

}  // namespace

bool readsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    const std::string locale = localeName(lcAll, lcCtype, lang);
    if (locale.empty() || locale == "c" || locale == "posix") return true;
    // "en_US.UTF-8", "C.utf8", and macOS's bare "UTF-8".
    return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}

C1Controls c1ControlsOf(const char* lcAll, const char* lcCtype, const char* lang) {
    return readsUtf8(lcAll, lcCtype, lang) ? C1Controls::Utf8 : C1Controls::SingleBytes;
}

C1Controls c1ControlsOfEnvironment() {
    return c1ControlsOf(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}
