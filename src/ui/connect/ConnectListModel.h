#pragma once

#include <QAbstractListModel>

namespace tarnwick {

class ConnectServerModel;

// The rows of the connect sheet's list, over the sheet's own lists: the
// favourites in stored order while not browsing, else the servers the
// network browser found, in its order. Both layouts show it.
//
// Contract:
// - Qt::DisplayRole is the dialog's text: a favourite's entry, a server's
//   name. AddressRole is what a pick hands on: the entry itself, or the
//   announced server's address.
// - The tool page's texts (TitleRole, SubtitleRole, SymbolRole) are
//   localised: a favourite's title is its host and path under the default
//   scheme "smb" (its scheme and "://" without a host), its subtitle the
//   endpoint's summary; a server's subtitle is its scheme in capitals and
//   " · on this network".
// - The rows are reset whenever the shown list changes. Main thread.
class ConnectListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        AddressRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        SymbolRole,
        // The server's scheme in capitals; empty for a favourite.
        SchemeRole,
        FavouriteRole,
    };

    explicit ConnectListModel(ConnectServerModel& sheet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The row whose address is `address`; invalid when none.
    QModelIndex indexOf(const QString& address) const;

private:
    ConnectServerModel& sheet_;
};

} // namespace tarnwick
