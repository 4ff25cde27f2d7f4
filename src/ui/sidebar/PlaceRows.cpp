/*
 * Turns state into plain row descriptions, making no widgets and watching no signals. Disks::of
 * first copies what the volumes section needs out of AppState, so volumes works on that snapshot
 * alone. The system rows need just the hidden set, since SystemPlace supplies their order, URLs
 * and labels.
 */
#include "ui/sidebar/PlaceRows.h"

#include "core/files/FileFormatting.h"
#include "core/files/ResolvedPath.h"
#include "platform/text/Localization.h"
#include "state/disks/Disks.h"

namespace tarnwick::PlaceRows {
namespace {

// Counts the entries whose key equals this entry's, the entry itself included. A result of 1
// therefore means the key is unique, and callers test for more than 1.
template <typename Entry, typename Key>
qsizetype sharing(const QList<Entry>& entries, const Entry& entry, Key key)
{
    return std::count_if(entries.cbegin(), entries.cend(), [&](const Entry& other) { return key(other) == key(entry); });
}

QString symbolOf(SystemPlace place)
{
    switch (place) {
    case SystemPlace::applications: return QStringLiteral("app.badge");
    case SystemPlace::library: return QStringLiteral("building.columns");
    case SystemPlace::userLibrary: return QStringLiteral("person.crop.square");
    case SystemPlace::tmp: return QStringLiteral("clock");
    case SystemPlace::trash: return QStringLiteral("trash");
    }
    // The switch has no default, so a place without a case would end here, which is undefined
    // behaviour. A new place needs its symbol above.
    Q_UNREACHABLE();
}

} // namespace

// The values fill the struct by position, so their order must match the order of its fields.
Disks Disks::of(const AppState& app)
{
    return {app.disks().volumes(),    app.disks().ejectableVolumes(), app.disks().volumeFreeSpace(),
            app.disks().cloudDisks(), app.disks().networkShares(), app.disks().serverDisks()};
}

QList<SidebarRowSpec> volumes(const Disks& disks)
{
    QList<SidebarRowSpec> rows;
    for (const QUrl& volume : disks.volumes) {
        // The ejectable set and the free-space map are keyed by standardized path, not by URL.
        const QString path = standardizedPath(volume);
        SidebarRowSpec row{.url = volume, .icon = QStringLiteral("externaldrive")};
        row.ejectable = disks.ejectable.contains(path);
        // A missing entry means the space is unknown and leaves the detail blank; a known zero is
        // still shown.
        if (const auto space = disks.freeSpace.constFind(path); !row.ejectable && space != disks.freeSpace.constEnd())
            row.detail = localized(QStringLiteral("%1 free")).arg(formatBytes(*space));
        rows.append(row);
    }
    for (const NetworkShares::Share& share : disks.shares)
        rows.append({.url = share.url, .icon = QStringLiteral("network"), .ejectable = true, .title = share.title});
    const QList<CloudDisks::Disk>& clouds = disks.clouds;
    for (const CloudDisks::Disk& disk : clouds) {
        SidebarRowSpec row{.url = disk.url, .icon = QStringLiteral("cloud"), .title = disk.title};
        // Two disks titled "Work" both count 2 and both show their account; a lone one counts 1
        // and shows none.
        if (sharing(clouds, disk, [](const CloudDisks::Disk& each) { return each.title; }) > 1)
            row.detail = disk.account;
        rows.append(row);
    }
    const QList<tarnwick::Disks::ServerRow>& servers = disks.servers;
    for (const tarnwick::Disks::ServerRow& server : servers) {
        SidebarRowSpec row{.url = server.anchor, .icon = QStringLiteral("server.rack"), .ejectable = true,
                           .title = server.disk.host};
        if (sharing(servers, server, [](const tarnwick::Disks::ServerRow& each) { return each.disk.host; }) > 1)
            row.detail = server.disk.user;
        rows.append(row);
    }
    return rows;
}

QList<SidebarRowSpec> system(const QSet<SystemPlace>& hidden)
{
    QList<SidebarRowSpec> rows;
    for (const SystemPlace::Value value : SystemPlace::allCases) {
        const SystemPlace place(value);
        if (hidden.contains(place))
            continue;
        rows.append({.url = place.url(), .icon = symbolOf(place), .title = place.label()});
    }
    return rows;
}

} // namespace tarnwick::PlaceRows
