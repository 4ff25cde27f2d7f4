// The header styling pass of TableColumnMemory.

#include "ui/filelist/TableColumnMemory.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/HeaderLabelStyle.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/filelist/HeaderGlass.h"
#include "ui/filelist/TableHeaderView.h"

#include <QTableView>

namespace tarnwick {
namespace {

// The pane colour shows through the header glass this much.
constexpr double kGlassTint = 0.2;
constexpr double kSolidTint = 0.45;

} // namespace

void TableColumnMemory::restyleHeader()
{
    // This runs queued, so the table may have been detached since it was asked for.
    if (table_)
        styleHeader();
}

void TableColumnMemory::restyleSoon()
{
    QMetaObject::invokeMethod(this, &TableColumnMemory::restyleHeader, Qt::QueuedConnection);
}

void TableColumnMemory::styleHeader()
{
    if (!table_)
        return;
    auto* header = qobject_cast<TableHeaderView*>(table_->horizontalHeader());
    // Leaving before paintedDark_ is set keeps it from claiming a styling that did not happen.
    if (!header)
        return;
    if (!glass_) {
        // Owned by the table, so it goes with it if detach does not delete it first.
        glass_ = new HeaderGlass(table_);
        glass_->stackUnder(header);
        glass_->show();
    }
    const QRect frame = header->geometry();
    // The header's geometry is in the table's coordinates, as are the strip's. It spans the full
    // table width, so it also covers the part beside the header.
    glass_->setGeometry(0, frame.y(), table_->width(), HeaderGlass::heightFor(frame.height()));

    const bool dark = Theme::isDark();
    // One value serves the record and every colour below, so the title and the tint belong to the
    // same appearance, and tick can compare against it.
    paintedDark_ = dark;
    const ThemeSpec theme = Theme::resolved();
    const QColor pane = Theme::pane().resolve(dark);
    const QColor dim = Theme::textDim().resolve(dark);
    const std::optional<ThemeColor> ink = Theme::paletteValue(&ThemePalette::columnHeader, dark);
    const HeaderLabelStyle style = HeaderLabelStyle::of(theme.style);
    if (theme.style == ThemeStyle::classic && Theme::isCalm()) {
        // Calm classic titles stand out in the content font's emphasis.
        const QColor color = rgbColor(ink.value_or(Theme::headerTextRGB(dark)));
        // The size still comes from the label style; only the family and weight differ from the
        // other branch.
        header->setLabel(style, Typography::contentFont(style.size, Theme::emphasisWeight()), color);
    } else {
        header->setLabel(style, style.font(), ink ? rgbColor(*ink) : dim);
    }

    QColor tint = pane;
    // The alpha is set on a copy of the pane colour, replacing any alpha it had.
    tint.setAlphaF(float(theme.glass ? kGlassTint : kSolidTint));
    glass_->setTint(tint);
}

} // namespace tarnwick
