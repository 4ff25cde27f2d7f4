#pragma once

#include "actions/archives/ArchiveTools.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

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

} // namespace tarnwick::test
