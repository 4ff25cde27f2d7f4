/*
 * Makes one compact, non-removable row per colour, in the order given, and hands each both to a
 * wrapping layout and to the list that callers read. The set is fixed at construction; nothing
 * here adds or drops a row later.
 */
#include "ui/brand/BrandTintsList.h"

#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandCardPieces.h"
#include "ui/brand/BrandColourRow.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"

namespace tarnwick {

BrandTintsList::BrandTintsList(const QList<BrandGuide::Color>& colors, QWidget* parent) : QWidget(parent)
{
    auto* flow = new FlowLayout(kSpacing, this);
    flow->setContentsMargins(0, 4, 0, 0);
    for (const BrandGuide::Color& color : colors) {
        auto* row = new BrandColourRow(color, false);
        flow->addWidget(row);
        rows_.append(row);
    }
}

// The label is made without a parent, so the caller has to place it or delete it.
ThemeText* BrandTintsList::label(const QList<BrandGuide::Color>& colors)
{
    return new ThemeText({.size = 13, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                         BrandCardPieces::tintsLabel(colors.size()));
}

} // namespace tarnwick
