/*
 * Shows a wrapping row of clickable search phrases and builds it anew when the stored history
 * differs from the copy it last drew. Clicks and menu entries act on VisualSearchState and leave
 * the row alone; the state's changed signal comes back here and decides whether a rebuild is due.
 */
#include "ui/visualsearch/HistoryChips.h"

#include "ui/kit/FlowLayout.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/visualsearch/SearchChip.h"
#include "ui/visualsearch/VisualSearchState.h"

namespace tarnwick {

HistoryChips::HistoryChips(VisualSearchState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    new FlowLayout(10, this);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &VisualSearchState::changed, this, [this] {
        // The handler is not told what changed, so comparing with the drawn copy keeps the chips
        // in place while the history is the same.
        if (state_.history() != history_)
            rebuild();
    });
    rebuild();
}

QList<SearchChip*> HistoryChips::buttons() const { return findChildren<SearchChip*>(); }

void HistoryChips::fillMenu(MenuModel& menu, VisualSearchState& state, const SearchHistory::Chip& chip,
                            const QStringList& history)
{
    // A menu action may run after the state is gone; the guarded pointer then makes it do nothing.
    QPointer<VisualSearchState> target(&state);
    if (chip.isHistory) {
        menu.item(QStringLiteral("Remove from History"), true, [target, text = chip.text] {
            if (target)
                target->removeFromHistory(text);
        });
    }
    if (!history.isEmpty()) {
        menu.item(QStringLiteral("Clear Search History"), true, [target] {
            if (target)
                target->clearHistory();
        });
    }
}

void HistoryChips::rebuild()
{
    history_ = state_.history();
    chips_ = SearchHistory::chips(history_, VisualSearchState::examplePhrases(), VisualSearchState::kChipLimit);
    while (QLayoutItem* item = layout()->takeAt(0)) {
        // The chip clicked may be the one asking for the rebuild.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        // takeAt hands the item to the caller, and deleting a layout item does not delete its
        // widget, hence the separate deleteLater.
        delete item;
    }
    for (const SearchHistory::Chip& chip : std::as_const(chips_)) {
        auto* button = new SearchChip(chip.text, QString(), false);
        connect(button, &QAbstractButton::clicked, this, [this, text = chip.text] {
            state_.setQuery(text);
            state_.run();
        });
        themedContextMenu(*button, [this, chip, history = history_](MenuModel& menu) {
            fillMenu(menu, state_, chip, history);
        });
        layout()->addWidget(button);
    }
}

} // namespace tarnwick
