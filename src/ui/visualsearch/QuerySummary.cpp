/*
 * Turns a parsed query into a row of chips after a heading. The static chips() works from its
 * arguments alone, while refresh() feeds it from the state, once at construction and again on each
 * changed signal. shown_ holds the last list built, and comparing against it spares the child
 * widgets when a change leaves the chips as they were.
 */
#include "ui/visualsearch/QuerySummary.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/SearchChip.h"
#include "ui/visualsearch/VisualSearchState.h"

namespace tarnwick {

QList<QuerySummary::Chip> QuerySummary::chips(const VisualQuery& parsed, bool hasPicture, bool wordsByModel,
                                              const std::optional<QUrl>& similarTo, bool usedSemantic)
{
    QList<Chip> made;
    if (parsed.year)
        made.append({QStringLiteral("year ") + QString::number(*parsed.year), QStringLiteral("calendar")});
    for (const QString& colour : parsed.colors)
        made.append({colour, QStringLiteral("paintpalette")});
    if (parsed.aspect)
        made.append({*parsed.aspect, QStringLiteral("aspectratio")});
    // replace() edits in place, so it works on a copy of the const term.
    for (const QString& term : parsed.labelTerms)
        made.append({QString(term).replace(u'_', u' '), QStringLiteral("eye")});
    for (const QString& term : parsed.textTerms)
        made.append({u'\u201C' + term + u'\u201D', QStringLiteral("textformat")});
    if (parsed.wantsText)
        made.append({QStringLiteral("text/logo"), QStringLiteral("textformat.abc")});
    if (const std::optional<QString> position = parsed.positionLabel())
        made.append({*position, QStringLiteral("arrow.up.right.square")});
    const Chip described{QStringLiteral("≈ description"), QStringLiteral("sparkles")};
    // The three sources exclude each other, the picture first: with both a picture and similarTo
    // set, no "similar to" chip appears. wordsByModel counts only beside a picture, usedSemantic
    // only when neither source is set.
    if (hasPicture) {
        made.append({QStringLiteral("this picture, or a part of it"), QStringLiteral("photo.on.rectangle.angled")});
        if (wordsByModel)
            made.append(described);
    } else if (similarTo) {
        made.append({QStringLiteral("similar to ") + displayName(*similarTo), QStringLiteral("photo.on.rectangle")});
    } else if (usedSemantic) {
        made.append(described);
    }
    return made;
}

QuerySummary::QuerySummary(VisualSearchState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    // The layout must be installed before refresh() runs, since that reads layout()->count() at
    // once.
    new FlowLayout(6, this);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &VisualSearchState::changed, this, &QuerySummary::refresh);
    refresh();
}

void QuerySummary::refresh()
{
    const QList<Chip> wanted = chips(state_.parsed(), state_.queryImage().has_value(), state_.wordsByModel(),
                                     state_.similarTo(), state_.usedSemantic());
    // A query without chips equals the initial empty shown_, so the count check is what lets the
    // first call through to add the heading.
    if (wanted == shown_ && layout()->count() > 0)
        return;
    shown_ = wanted;
    // The layout item does not own its widget, which would stay behind as a visible child. The
    // widget is deleted first because it is reached through the item.
    while (QLayoutItem* item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout()->addWidget(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                      localized(QStringLiteral("Looking for"))));
    for (const Chip& chip : shown_)
        layout()->addWidget(new SearchChip(chip.text, chip.symbol, true));
}

} // namespace tarnwick
