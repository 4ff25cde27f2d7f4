/*
 * Scans the kernel's status text of the calling process for the first line starting with the given
 * field; an unopenable file or unmatched field gives 0.
 */
#pragma once

#include <QByteArray>
#include <QFile>

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM") in bytes.
inline qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}
