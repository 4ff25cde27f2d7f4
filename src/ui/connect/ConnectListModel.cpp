/*
 * Presents two lists of the sheet through one Qt model and keeps no rows of its own. Row count and
 * data are read from the sheet on each call, with browsing() choosing between found servers and
 * stored favourites. A change in the list on show, or a switch between them, is passed to views as
 * a full reset.
 */
#include "ui/connect/ConnectListModel.h"

#include "core/panes/ToolTab.h"
#include "platform/text/Localization.h"
#include "remote/connect/ConnectRules.h"
#include "ui/connect/ConnectServerModel.h"

namespace tarnwick {
namespace {

QString favouriteTitle(const NetworkMount::Endpoint& endpoint)
{
    if (endpoint.host.isEmpty())
        return endpoint.scheme + QStringLiteral("://");
    return endpoint.host + endpoint.path;
}

} // namespace

ConnectListModel::ConnectListModel(ConnectServerModel& sheet, QObject* parent) : QAbstractListModel(parent), sheet_(sheet)
{
    // Nothing happens between begin and end because the sheet's data has already changed by then;
    // the pair just makes views drop their indexes and read again.
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    // A change to the list that is not on show is ignored here. It is not lost, since the reset on
    // browsingChanged makes views read the other list afresh.
    connect(&sheet_, &ConnectServerModel::favouritesChanged, this, [this, reset] {
        if (!sheet_.browsing())
            reset();
    });
    connect(&sheet_.browser(), &NetworkBrowser::serversChanged, this, [this, reset] {
        if (sheet_.browsing())
            reset();
    });
    connect(&sheet_, &ConnectServerModel::browsingChanged, this, reset);
}

int ConnectListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(sheet_.browsing() ? sheet_.browser().servers().size() : sheet_.favourites().size());
}

QVariant ConnectListModel::data(const QModelIndex& index, int role) const
{
    // Rows are checked against the current count because both branches below index straight into
    // the sheet's lists, which can have become shorter since the index was made.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (sheet_.browsing()) {
        const NetworkBrowser::Server& server = sheet_.browser().servers()[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case TitleRole: return localized(server.name);
        case AddressRole: return ConnectRules::address(server);
        case SubtitleRole: return server.scheme.toUpper() + localized(QStringLiteral(" · on this network"));
        case SymbolRole: return QStringLiteral("externaldrive.connected.to.line.below");
        case SchemeRole: return server.scheme.toUpper();
        case FavouriteRole: return false;
        default: return {};
        }
    }
    const QString& entry = sheet_.favourites()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case AddressRole: return entry;
    case TitleRole:
        return localized(favouriteTitle(NetworkMount::Endpoint::fromAddress(entry, QStringLiteral("smb"))));
    case SubtitleRole:
        return localized(ConnectRules::summary(NetworkMount::Endpoint::fromAddress(entry, QStringLiteral("smb"))));
    case SymbolRole: return QStringLiteral("arrow.up.right");
    case SchemeRole: return QString();
    case FavouriteRole: return true;
    default: return {};
    }
}

// Compares exact strings from the top, so the first of several equal addresses wins. It searches
// just the list on show: a favourite is not found while browsing unless a server has the same
// address.
QModelIndex ConnectListModel::indexOf(const QString& address) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex at = index(row);
        if (at.data(AddressRole).toString() == address)
            return at;
    }
    return {};
}

} // namespace tarnwick
