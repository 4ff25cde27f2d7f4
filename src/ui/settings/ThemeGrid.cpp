#include "ui/settings/ThemeGrid.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeStore.h"
#include "ui/settings/ThemeCard.h"

#include <algorithm>

namespace tarnwick {

ThemeGrid::ThemeGrid(ThemeStore& store, QWidget* parent) : QWidget(parent), store_(store)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&store_, &ThemeStore::customChanged, this, &ThemeGrid::rebuild);
    connect(&store_, &ThemeStore::overridesChanged, this, &ThemeGrid::rebuild);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        place();
    });
    rebuild();
}

int ThemeGrid::columnCount(int width) { return std::max(1, (width + kSpacing) / (kMinimumColumn + kSpacing)); }

void ThemeGrid::rebuild()
{
    qDeleteAll(cards_);
    cards_.clear();
    for (const QList<ThemeSpec>& themes : {store_.builtIns(), store_.custom()}) {
        for (const ThemeSpec& theme : themes) {
            auto* card = new ThemeCard(theme, store_, this);
            card->show();
            cards_.append(card);
        }
    }
    updateGeometry();
    place();
}

int ThemeGrid::rowHeight() const
{
    int tallest = 0;
    for (const ThemeCard* card : cards_)
        tallest = std::max(tallest, card->sizeHint().height());
    return tallest;
}

int ThemeGrid::heightForWidth(int width) const
{
    const int columns = columnCount(width);
    const int rows = int((cards_.size() + columns - 1) / columns);
    return rows == 0 ? 0 : rows * rowHeight() + (rows - 1) * kSpacing;
}

QSize ThemeGrid::sizeHint() const
{
    const int width = 3 * kMinimumColumn + 2 * kSpacing;
    return {width, heightForWidth(width)};
}

QSize ThemeGrid::minimumSizeHint() const { return {kMinimumColumn, heightForWidth(kMinimumColumn)}; }

void ThemeGrid::resizeEvent(QResizeEvent*) { place(); }

void ThemeGrid::place()
{
    const int columns = columnCount(width());
    // Whole points, the same for every card; what is left over stays at the end.
    const int cell = std::max(1, (width() - (columns - 1) * kSpacing) / columns);
    const int height = rowHeight();
    for (qsizetype index = 0; index < cards_.size(); ++index) {
        const int column = int(index % columns);
        const int row = int(index / columns);
        cards_[index]->setGeometry(column * (cell + kSpacing), row * (height + kSpacing), cell, height);
    }
}

} // namespace tarnwick
