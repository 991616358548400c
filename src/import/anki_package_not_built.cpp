// Where the build found no SQLite, libzip or libzstd, Anki packages are
// refused with the reason.
#include "anki_package.h"

std::vector<Entry> ankiPackageEntries(const std::string&, const ImportOptions&, std::vector<Finding>& findings,
                                      LeftOut&) {
    findings.push_back(
        Finding::errorAt(0,
                         "Anki packages (.apkg, .colpkg) are not built into this brevlin-import: it was built "
                         "without SQLite, libzip or libzstd"));
    return {};
}
