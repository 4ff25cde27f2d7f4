/*
 * Keeps a grid of format tiles in step with the model's choices. refresh() compares the ids and
 * the column count with those last shown, makes the tiles anew only on a difference, and then
 * updates pick, tooltip and lock on the tiles it has. A change of the column flag goes through the
 * same path.
 */
#include "ui/media/convert/ConvertTileGrid.h"

#include "media/convert/ConvertChoice.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/text/Localization.h"
#include "ui/kit/FormatTile.h"

#include <QGridLayout>

namespace tarnwick {

ConvertTileGrid::ConvertTileGrid(ConvertSheetModel& model, bool twoColumns, QWidget* parent)
    : QWidget(parent), model_(model), twoColumns_(twoColumns), grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(kSpacing);
    grid_->setVerticalSpacing(kSpacing);
    refresh(model_.choices());
}

void ConvertTileGrid::setTwoColumns(bool twoColumns)
{
    if (twoColumns_ == twoColumns)
        return;
    twoColumns_ = twoColumns;
    refresh(model_.choices());
}

void ConvertTileGrid::refresh(const QList<ConvertChoice>& choices)
{
    const QList<ConvertChoice> shown = tileChoices(choices);
    QStringList ids;
    for (const ConvertChoice& choice : shown)
        ids.append(choice.id);
    // Tiles are made again only when other choices are shown; a new pick
    // or a lock only restyles them.
    if (ids != shownIds_ || columns() != shownColumns_) {
        qDeleteAll(tiles_);
        tiles_.clear();
        // All four columns are set, as a column left with its old stretch would keep its room when
        // the grid goes to two.
        for (int column = 0; column < 4; ++column)
            grid_->setColumnStretch(column, column < columns() ? 1 : 0);
        for (qsizetype at = 0; at < shown.size(); ++at) {
            const QString id = shown.at(at).id;
            // The pick of the list as it is when clicked, not as it was when
            // the tile was made.
            auto* tile = new FormatTile(shown.at(at).title, shown.at(at).selected, [this, id] {
                // An id that is no longer in the list makes the click do nothing.
                for (const ConvertChoice& choice : model_.choices()) {
                    if (choice.id == id) {
                        choice.pick();
                        return;
                    }
                }
            });
            tile->setMinimumWidth(10);
            // With two columns, the tile at index 2 goes to row 1, column 0.
            grid_->addWidget(tile, int(at / columns()), int(at % columns()));
            tiles_.append(tile);
        }
        shownIds_ = ids;
        shownColumns_ = columns();
    }
    const bool running = model_.job().running();
    for (qsizetype at = 0; at < shown.size(); ++at) {
        const ConvertChoice& choice = shown.at(at);
        // The ids match by now, so tiles_ and shown have the same length and order.
        FormatTile* tile = tiles_.at(at);
        tile->setSelected(choice.selected);
        tile->setToolTip(localized(choice.subtitle.value_or(choice.title)));
        tile->setEnabled(!running);
    }
}

} // namespace tarnwick
