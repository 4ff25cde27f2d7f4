/*
 * Keeps one card per theme of the store and lays the cards out in equal columns. A change to the
 * store's lists or overrides throws the cards away and makes new ones, while a theme change only
 * measures and places the existing ones again. The column arithmetic is shared by the height and
 * the placing, so both agree on the number of rows.
 */
#include "ui/settings/ThemeGrid.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeStore.h"
#include "ui/kit/EqualColumns.h"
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

namespace {

constexpr EqualColumns kColumns{ThemeGrid::kMinimumColumn, ThemeGrid::kSpacing};

} // namespace

int ThemeGrid::columnCount(int width) { return kColumns.count(width); }

void ThemeGrid::rebuild()
{
    qDeleteAll(cards_);
    cards_.clear();
    for (const QList<ThemeSpec>& themes : {store_.builtIns(), store_.custom()}) {
        for (const ThemeSpec& theme : themes) {
            auto* card = new ThemeCard(theme, store_, this);
            // A child added to a parent that is already visible stays hidden until it is shown,
            // which is the case on a later rebuild.
            card->show();
            cards_.append(card);
        }
    }
    updateGeometry();
    place();
}

int ThemeGrid::rowHeight() const
{
    // With no cards the height stays 0.
    int tallest = 0;
    for (const ThemeCard* card : cards_)
        tallest = std::max(tallest, card->sizeHint().height());
    return tallest;
}

int ThemeGrid::heightForWidth(int width) const
{
    return kColumns.height(cards_.size(), width, rowHeight());
}

QSize ThemeGrid::sizeHint() const
{
    // Room for exactly three columns: 3 * 150 + 2 * 8 = 466.
    const int width = 3 * kMinimumColumn + 2 * kSpacing;
    return {width, heightForWidth(width)};
}

QSize ThemeGrid::minimumSizeHint() const { return {kMinimumColumn, heightForWidth(kMinimumColumn)}; }

void ThemeGrid::resizeEvent(QResizeEvent*) { place(); }

void ThemeGrid::place()
{
    kColumns.place(cards_, width(), rowHeight());
}

} // namespace tarnwick
