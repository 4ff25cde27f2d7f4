#pragma once

#include "core/files/ArchiveEntry.h"

#include <ostream>

namespace tarnwick::Archive {

// How a failed expectation shows an archive member.
inline void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << "{" << entry.path.toStdString() << ", " << entry.size << (entry.isDirectory ? ", folder" : "")
         << ", " << (entry.date ? entry.date->toString(Qt::ISODate).toStdString() : "no date")
         << (entry.isLink ? ", link" : "")
         << (entry.linkTarget ? " -> " + entry.linkTarget->toStdString() : std::string()) << "}";
}

} // namespace tarnwick::Archive
