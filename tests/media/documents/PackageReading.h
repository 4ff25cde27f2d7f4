/*
 * Reads a zip with libarchive alone, so tests can check a written package without the program's
 * own reader.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <utility>

// A zip package read back member by member, in the order it holds them.
namespace tarnwick::test {

// A file that can't be opened gives an empty list, so callers notice it as missing members.
// Directory entries would be listed too, with empty bytes.
inline QList<std::pair<QString, QByteArray>> packageMembers(const QString& path)
{
    QList<std::pair<QString, QByteArray>> members;
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, QFile::encodeName(path).constData(), 1 << 16) == ARCHIVE_OK) {
        archive_entry* entry;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            QByteArray bytes;
            char buffer[1 << 16];
            la_ssize_t count;
            // Zero ends the member and a negative count is an error. Both stop the loop, and the
            // bytes read so far are kept.
            while ((count = archive_read_data(reader, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, qsizetype(count));
            members.append({QString::fromUtf8(archive_entry_pathname(entry)), bytes});
        }
    }
    archive_read_free(reader);
    return members;
}

} // namespace tarnwick::test
