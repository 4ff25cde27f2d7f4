/*
 * Shows a comparison's verdict and, below it, a scrolling list with a glyph for each described
 * change. The sheet state's changed signal leads to follow, which hides verdict and list without a
 * result, returns early when the result is the one already shown, and otherwise empties the list
 * and builds its rows anew. differs decides both the verdict's wording and its colour, and symbol
 * picks the glyph from the English wording of a line.
 */
#include "ui/visualdiff/VisualDiffChangesPanel.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualdiff/VisualDiffCards.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLineSymbol = 12;

} // namespace

VisualDiffChangesPanel::VisualDiffChangesPanel(VisualDiff::SheetState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , verdict_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .wraps = true}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(6);
    column->addWidget(new Mono(u"WHAT CHANGED"_s));
    column->addWidget(verdict_);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inside = new QWidget;
    lines_ = new QVBoxLayout(inside);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(4);
    // The stretch stays last: it pushes the rows to the top, and follow clears and inserts only
    // ahead of it.
    lines_->addStretch(1);
    scroll->setWidget(inside);
    // The card shows through (setWidget turns the filling on).
    scroll->viewport()->setAutoFillBackground(false);
    inside->setAutoFillBackground(false);
    scroll_ = scroll;
    column->addWidget(scroll, 1);
    connect(&state_, &VisualDiff::SheetState::changed, this, &VisualDiffChangesPanel::follow);
    follow();
}

bool VisualDiffChangesPanel::differs(const VisualDiff::ImageResult& result)
{
    // Equal pixels are not enough: a different size or a changed text also rules out the verdict
    // Identical.
    return result.changedShare != 0 || result.width != result.otherWidth || result.height != result.otherHeight
           || !result.textChanges.isEmpty();
}

QString VisualDiffChangesPanel::verdictText(const VisualDiff::ImageResult& result)
{
    if (!differs(result))
        return pseudoMarked(localized(u"Identical"_s));
    // The share is a fraction, so 0.1234 becomes 12.34 and shows as 12.3; arg replaces %1 alone,
    // and the second percent sign stays in the text.
    return pseudoMarked(
        localized(u"%1% of pixels differ"_s).arg(QString::asprintf("%.1f", result.changedShare * 100)));
}

QString VisualDiffChangesPanel::symbol(const QString& line)
{
    if (line.startsWith(u"Text added"))
        return u"plus.circle"_s;
    if (line.startsWith(u"Text removed"))
        return u"minus.circle"_s;
    // Has to come after the test for removed text, as "removed" contains "moved". It also comes
    // before the next test, so a changed text that moved gets the arrow.
    if (line.contains(u"moved"))
        return u"arrow.left.and.right"_s;
    if (line.startsWith(u"Text changed"))
        return u"pencil"_s;
    if (line.startsWith(u"Background"))
        return u"paintbrush"_s;
    if (line.startsWith(u"Size"))
        return u"aspectratio"_s;
    return u"square.dashed"_s;
}

void VisualDiffChangesPanel::follow()
{
    const std::optional<VisualDiff::ImageResult>& result = state_.result;
    // Visibility is set before the comparison below: with no result and none shown yet the method
    // returns there, and verdict and list must still be hidden.
    verdict_->setVisible(result.has_value());
    scroll_->setVisible(result.has_value());
    if (result == shownResult_)
        return;
    shownResult_ = result;
    while (lines_->count() > 1)
        delete lines_->takeAt(0)->widget();
    shown_.clear();
    if (!result)
        return;
    const bool changed = differs(*result);
    verdict_->setText(verdictText(*result));
    // The ink is a function holding just the flag, so the theme is asked for the colour at each
    // use.
    verdict_->setStyle({.size = 13, .weight = QFont::Medium, .tracking = true,
                        .ink = [changed] { return changed ? Theme::text().resolve() : Theme::accentText(); },
                        .wraps = true});
    for (const QString& line : VisualDiff::describe(*result)) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* glyph = new GlyphImage(symbol(line), kLineSymbol, std::nullopt);
        layout->addWidget(glyph, 0, Qt::AlignTop);
        layout->addWidget(new ThemeText({.size = 11, .wraps = true}, line), 1);
        // Goes in just before the stretch: index 0 for the first row, 1 for the second, which
        // keeps the order of describe.
        lines_->insertWidget(lines_->count() - 1, row);
        shown_.append({symbol(line), line});
    }
}

void VisualDiffChangesPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VisualDiffCards::paint(painter, rect(), Theme::elevated(), false);
}

} // namespace tarnwick
