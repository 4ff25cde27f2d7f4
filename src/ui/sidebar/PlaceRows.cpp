#include "ui/sidebar/PlaceRows.h"

#include "core/files/FileFormatting.h"
#include "core/files/ResolvedPath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

namespace tarnwick::PlaceRows {
namespace {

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
    Q_UNREACHABLE();
}

} // namespace

QList<SidebarRowSpec> volumes(const AppState& app)
{
    QList<SidebarRowSpec> rows;
    for (const QUrl& volume : app.volumes()) {
        const QString path = standardizedPath(volume);
        SidebarRowSpec row{.url = volume, .icon = QStringLiteral("externaldrive")};
        row.ejectable = app.ejectableVolumes().contains(path);
        if (const auto space = app.volumeFreeSpace().constFind(path); !row.ejectable && space != app.volumeFreeSpace().constEnd())
            row.detail = localized(QStringLiteral("%1 free")).arg(formatBytes(*space));
        rows.append(row);
    }
    const QList<CloudDisks::Disk>& clouds = app.cloudDisks();
    for (const CloudDisks::Disk& disk : clouds) {
        SidebarRowSpec row{.url = disk.url, .icon = QStringLiteral("cloud"), .title = disk.title};
        if (sharing(clouds, disk, [](const CloudDisks::Disk& each) { return each.title; }) > 1)
            row.detail = disk.account;
        rows.append(row);
    }
    const QList<AppState::ServerRow>& servers = app.serverDisks();
    for (const AppState::ServerRow& server : servers) {
        SidebarRowSpec row{.url = server.anchor, .icon = QStringLiteral("server.rack"), .ejectable = true,
                           .title = server.disk.host};
        if (sharing(servers, server, [](const AppState::ServerRow& each) { return each.disk.host; }) > 1)
            row.detail = server.disk.user;
        rows.append(row);
    }
    return rows;
}

QList<SidebarRowSpec> system(const AppState& app)
{
    QList<SidebarRowSpec> rows;
    for (const SystemPlace::Value value : SystemPlace::allCases) {
        const SystemPlace place(value);
        if (app.systemHidden().contains(place))
            continue;
        rows.append({.url = place.url(), .icon = symbolOf(place), .title = place.label()});
    }
    return rows;
}

} // namespace tarnwick::PlaceRows
