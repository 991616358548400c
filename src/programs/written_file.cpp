/*
 * Turns the outcome of a failed write into the words that follow "not written: ".
 */
#include "written_file.h"

#include "standard_output.h"

std::string whyNotWritten(Rewrite outcome, const std::string& file) {
    switch (outcome) {
    case Rewrite::Taken: return "it exists now; give --force to replace it";
    case Rewrite::NotRegular: return "not a regular file (a device, a FIFO, a folder or a link to none), never replaced";
    case Rewrite::ReadOnly: return "no permission to write it";
    case Rewrite::FolderRefuses:
        return "the folder " + shownName(folderOf(file)) + " takes no new file, so it cannot be replaced in one step";
    case Rewrite::DiskFull: return "the disk is full";
    // Every outcome without a case lands here, Done included, so ask only after a failure.
    default: return "the file cannot be made there";
    }
}
