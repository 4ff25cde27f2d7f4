/*
 * Gathers the monitor's disk and process figures through static functions that keep no state but
 * the disk's name.
 */
#include "cards/monitor/SystemSnapshot.h"

#include "platform/mounts/Volumes.h"
#include "platform/system/StartupDisk.h"
#include "platform/text/Localization.h"

#include <sys/stat.h>

#include <algorithm>

namespace tarnwick {

const std::optional<QString>& SystemSnapshot::internalDiskName()
{
    // Initialised once, thread-safely, by the first caller; a failed lookup is kept as well and
    // not tried again.
    static const std::optional<QString> name = []() -> std::optional<QString> {
        struct stat root {};
        if (::stat("/", &root) != 0)
            return std::nullopt;
        // Qualified because the member of the same name would hide the free function.
        return tarnwick::internalDiskName(root.st_dev);
    }();
    return name;
}

std::optional<SystemSnapshot::Storage> SystemSnapshot::startupStorage()
{
    const std::optional<Volumes::Capacity> capacity = Volumes::capacity("/");
    if (!capacity)
        return std::nullopt;
    return Storage{internalDiskName().value_or(localized(QStringLiteral("Startup Disk"))), capacity->available,
                   capacity->total};
}

QList<SystemSnapshot::Process> SystemSnapshot::topProcesses(const QList<ProcessList::Entry>& entries,
                                                            qsizetype limit)
{
    QList<ProcessList::Entry> busiest = entries;
    // Stable, so processes with equal CPU do not swap places.
    std::stable_sort(busiest.begin(), busiest.end(),
                     [](const ProcessList::Entry& a, const ProcessList::Entry& b) { return a.cpu > b.cpu; });
    QList<Process> rows;
    // The clamp keeps first() within the list: a limit of 5 with 3 entries takes 3, a negative one
    // none. Dropping idle entries after the cut loses no row, as they sort last.
    for (const ProcessList::Entry& entry : busiest.first(std::clamp(limit, qsizetype(0), busiest.size())))
        if (entry.cpu > 0)
            rows.append(Process{entry.pid, entry.name, entry.cpu, entry.command});
    return rows;
}

} // namespace tarnwick
