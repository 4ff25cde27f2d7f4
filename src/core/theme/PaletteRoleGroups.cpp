/*
 * Builds the table through which a caller reads, writes and previews each palette role without
 * naming its field. build() lists the rows with required() and optional(), which bind a pointer to
 * a ThemePalette member into small closures. Those closures work on whatever palette they are
 * handed, while some preview colours also read the current resolved theme. dotIndex() stands apart
 * from the table and works by arithmetic alone.
 */
#include "core/theme/PaletteRoleGroups.h"

#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"

#include <QRectF>

namespace tarnwick {
namespace {

// The member pointer is captured by value, so the closures hold no palette and stay valid for as
// long as the table does.
PaletteRole required(const char* key, const char* label, ThemeColor ThemePalette::*field)
{
    return {QString::fromLatin1(key), localized(QString::fromLatin1(label)),
            [field](const ThemePalette& palette) { return palette.*field; },
            [field](ThemePalette& palette, ThemeColor colour) { palette.*field = colour; }};
}

using Usual = std::function<ThemeColor(const ThemePalette&)>;

// Without a `usual` argument the stored function is empty, as for sidebarFill, sidebarInk and
// shelf. Test it before calling, because calling an empty std::function throws.
PaletteOptionalRole optional(const char* key, const char* label, const char* fallback,
                             std::optional<ThemeColor> ThemePalette::*field, Usual usual = {})
{
    return {QString::fromLatin1(key),
            localized(QString::fromLatin1(label)),
            localized(QString::fromLatin1(fallback)),
            [field](const ThemePalette& palette) { return palette.*field; },
            [field](ThemePalette& palette, std::optional<ThemeColor> colour) { palette.*field = colour; },
            std::move(usual)};
}

Usual as(ThemeColor ThemePalette::*field)
{
    return [field](const ThemePalette& palette) { return palette.*field; };
}

// Falls back in the same order as Theme::sidebarHighlight(): highlight, then ink, then accent. The
// accent comes from the resolved theme, not from the palette passed in. value_or evaluates its
// argument first, so the theme is resolved even when the highlight is set.
ThemeColor usualHighlight(const ThemePalette& palette)
{
    return palette.sidebarHighlight.value_or(palette.sidebarInk.value_or(Theme::resolved().accent));
}

ThemeColor usualCard(const ThemePalette& palette)
{
    if (palette.sidebarCard)
        return *palette.sidebarCard;
    if (!palette.sidebarInk)
        return palette.elevated;
    const ThemeColor fill = palette.sidebarFill.value_or(Theme::derivedSidebarFill(palette));
    return Theme::mix(*palette.sidebarInk, fill, 0.16);
}

// The key strings repeat the names in ThemePalette's role tables, and the compiler checks neither
// against the other. A new role needs a row here as well as an entry there.
std::vector<PaletteRoleGroup> build()
{
    using P = ThemePalette;
    return {
        {localized(QStringLiteral("Window")),
         {required("base", "Window and top menu background", &P::base),
          required("chrome", "Tab bar, key bar, tool windows", &P::chrome)},
         {}},
        {localized(QStringLiteral("Top menu")),
         {},
         {optional("toolbarFill", "Button plates", "Same as fields", &P::toolbarFill, as(&P::elevated)),
          optional("toolbarInk", "Icons", "As each icon draws", &P::toolbarInk, as(&P::text))}},
        {localized(QStringLiteral("Path bar")),
         {},
         {optional("pathText", "Current folder", "Main text colour", &P::pathText, as(&P::text)),
          optional("pathTextDim", "Parent folders and arrows", "Secondary text", &P::pathTextDim, as(&P::textDim))}},
        {localized(QStringLiteral("Tabs")),
         {},
         {optional("tabText", "Open tab", "Main text colour", &P::tabText, as(&P::text)),
          optional("tabTextDim", "Other tabs", "Secondary text", &P::tabTextDim, as(&P::textDim))}},
        {localized(QStringLiteral("File list")),
         {required("pane", "Background", &P::pane), required("rowHover", "Row under the pointer", &P::rowHover)},
         {optional("fileText", "File names", "System text", &P::fileText, as(&P::text)),
          optional("fileTextDim", "Size, date, kind", "System secondary", &P::fileTextDim, as(&P::textDim)),
          optional("columnHeader", "Column headers", "As the style draws", &P::columnHeader, as(&P::textDim)),
          optional("selectionText", "Text on selected rows", "Text on accent", &P::selectionText,
                   [](const ThemePalette&) { return Theme::onAccentRGB(); })}},
        {localized(QStringLiteral("Sidebar")),
         {required("sidebar", "Sidebar and side columns", &P::sidebar)},
         {optional("sidebarFill", "Main sidebar fill", "Same as sidebar", &P::sidebarFill),
          optional("sidebarInk", "Text and icons on that fill", "Usual text colours", &P::sidebarInk),
          optional("sidebarHighlight", "Current item highlight", "Ink or accent", &P::sidebarHighlight, usualHighlight),
          optional("sidebarCard", "Cards: pockets, brand, share", "Fields in sidebar tone", &P::sidebarCard, usualCard),
          optional("shelf", "Share shelf", "Same as sidebar", &P::shelf)}},
        {localized(QStringLiteral("Status bar")),
         {},
         {optional("statusText", "Labels", "As each label draws", &P::statusText, as(&P::textDim))}},
        {localized(QStringLiteral("Text")),
         {required("text", "All other text", &P::text), required("textDim", "All other secondary text", &P::textDim)},
         {}},
        {localized(QStringLiteral("Controls")),
         {required("elevated", "Fields, chips and pockets", &P::elevated),
          required("stroke", "Borders and dividers", &P::stroke)},
         {}},
    };
}

} // namespace

const std::vector<PaletteRoleGroup>& paletteRoleGroups()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<PaletteRoleGroup> groups = build();
    return groups;
}

namespace Theme {

// With a row height of 30 a dot spans y 6 to 24 and is hit from 2 to 28. Dot 0 is hit from x 16 to
// 42 and dot 1 from 46 to 72, so x 44 hits neither. A count of zero or less gives no dot.
std::optional<int> dotIndex(QPointF point, int count, double rowHeight)
{
    for (int i = 0; i < count; ++i) {
        const QRectF dot(20 + 30 * i, (rowHeight - 18) / 2, 18, 18);
        const QRectF hitArea = dot.adjusted(-4, -4, 4, 4);
        // Edges count as inside, as the hit area's own bounds do.
        if (point.x() >= hitArea.left() && point.x() <= hitArea.right() && point.y() >= hitArea.top()
            && point.y() <= hitArea.bottom())
            return i;
    }
    return std::nullopt;
}

} // namespace Theme
} // namespace tarnwick
