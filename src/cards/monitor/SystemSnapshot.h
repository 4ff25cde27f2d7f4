#pragma once

#include "cards/monitor/ProcessList.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnwick {

// What one sample of the system monitor knows beyond its gauges: the
// startup disk's space and the busiest processes. The probes block and run
// on the monitor's background task; the monitor stores their results on the
// main thread.
struct SystemSnapshot {
    // The startup disk: its name, the bytes free for ordinary use and its size.
    struct Storage {
        QString name;
        qint64 free = 0;
        qint64 total = 0;

        bool operator==(const Storage&) const = default;
    };

    // One row of the top-process list.
    struct Process {
        qint32 pid = 0;
        QString name;
        double cpu = 0;
        QString path;

        bool operator==(const Process&) const = default;
    };

    std::optional<Storage> storage;
    QList<Process> processes;

    // The product name of the fixed disk holding "/", worked out once per
    // process; none when there is no such disk or it names no model.
    static const std::optional<QString>& internalDiskName();

    // The volume of "/": free and total bytes, named by internalDiskName or
    // else "Startup Disk"; none when the volume cannot be queried.
    static std::optional<Storage> startupStorage();

    // At most `limit` of the busiest entries, highest CPU first (equal ones
    // in the list's order), leaving out those at zero CPU; each keeps its
    // pid, name and CPU, and its command as `path`.
    static QList<Process> topProcesses(const QList<ProcessList::Entry>& entries, qsizetype limit);
};

} // namespace tarnwick
