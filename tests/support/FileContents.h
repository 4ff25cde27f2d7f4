#pragma once

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTools.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::test {

// The bytes of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The member paths of an archive as bsdtar lists them, sorted.
inline QStringList archiveMembers(const QString& archive)
{
    QStringList names = Archive::tar({"-tf", archive}).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

// The member paths of an archive, or none while it cannot be read: a test
// that waits for an archive to be rewritten may look at it mid-way.
inline std::optional<QStringList> readableArchiveMembers(const QString& archive)
{
    try {
        return archiveMembers(archive);
    } catch (const Archive::ArchiveError&) {
        return std::nullopt;
    }
}

} // namespace tarnwick::test
