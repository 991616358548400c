// Where the build found no SQLite, libzip or libzstd, Anki packages are
// refused with the reason.
#include "anki_package.h"

bool readAnkiPackage(const std::string&, Collection&, std::vector<Finding>& findings, bool) {
    findings.push_back(
        Finding::errorAt(0,
                         "Anki packages (.apkg, .colpkg) are not built into this brevlin-import: it was built "
                         "without SQLite, libzip or libzstd"));
    return false;
}

std::vector<Entry> ankiPackageEntries(const std::string& bytes, const ImportOptions&, std::vector<Finding>& findings,
                                      LeftOut&) {
    Collection collection;
    readAnkiPackage(bytes, collection, findings);
    return {};
}
