#pragma once

#include "ui/sidebar/SidebarRowList.h"

#include <QHash>
#include <QUrl>

namespace tarnwick {

class FavoriteDropRow;
class FavoriteInsertStrip;

// The content of the favourites section: a row per favourite, each with an
// insert strip along its bottom edge (index i + 1) and the first also along
// its top (index 0), then the drop row. Whether a favourite is a folder is
// asked on the disk pool whenever one is added; until the answer a
// favourite shows as a folder. Main thread.
class FavoritesSection : public SidebarRowList {
    Q_OBJECT
public:
    explicit FavoritesSection(AppState& app, QWidget* parent = nullptr);

    FavoriteDropRow* dropRow() const { return dropRow_; }
    // The strips in index order.
    QList<FavoriteInsertStrip*> strips() const;

private:
    void refresh();
    void lookAtFolders();
    void placeStrips();

    FavoriteDropRow* dropRow_;
    QHash<QUrl, bool> folders_;
};

} // namespace tarnwick
