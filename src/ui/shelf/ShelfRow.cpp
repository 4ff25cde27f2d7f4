/*
 * Lays out one tile per visible pocket and replaces the whole set when the stored number of
 * pockets changes. A key watcher owned by the row asks the application state which pocket is
 * hovered, a value the tiles set as the pointer comes and goes, and empties that pocket if it
 * holds anything.
 */
#include "ui/shelf/ShelfRow.h"

#include "platform/store/Defaults.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "ui/shelf/PocketKeyWatcher.h"
#include "ui/shelf/ShelfSlotView.h"

#include <QHBoxLayout>

namespace tarnwick {

ShelfRow::ShelfRow(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , watcher_(new PocketKeyWatcher(
          [&app] { return app.hoveredPocket(); },
          [&app](int pocket) {
              if (!app.shelf().slots()[size_t(pocket)].isEmpty())
                  app.shelf().empty(pocket);
          },
          this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kPadding, 0, kPadding);
    row->setSpacing(kSpacing);
    row->setAlignment(Qt::AlignVCenter);
    connect(&app_.d(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(ShelfStore::kVisiblePocketsKey))
            rebuild();
    });
    rebuild();
}

void ShelfRow::rebuild()
{
    const int shown = ShelfStore::visiblePockets(app_.d());
    // Going from 3 pockets to 2 deletes three tiles and makes two; an unchanged count leaves the
    // tiles as they are.
    if (shown == tiles_.size())
        return;
    // Tiles going away give up the hovered pocket as they are deleted.
    qDeleteAll(tiles_);
    tiles_.clear();
    for (int index = 0; index < shown; ++index) {
        auto* tile = new ShelfSlotView(app_, index, this);
        layout()->addWidget(tile);
        tiles_.append(tile);
    }
}

} // namespace tarnwick
