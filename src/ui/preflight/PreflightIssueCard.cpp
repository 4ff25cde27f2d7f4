/*
 * Presents one finding as a card and re-lays its found and required values to suit the width. The
 * constructor creates the texts once and starts them side by side. Each resize then compares
 * rowWidth with the room inside the padding and calls arrange, which replaces the grid but keeps
 * the widgets. The comparison widget paints its arrow from the grid's middle column, so arrange
 * changes the grid and the arrow flag together.
 */
#include "ui/preflight/PreflightIssueCard.h"

#include "checks/preflight/PreflightSheetTexts.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/preflight/PreflightChangeProfile.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Status;

// Used both by the grid in arrange and by the sum in rowWidth; if the two counted differently, the
// card would change its arrangement at the wrong width.
constexpr int kBlockSpacing = 16;
constexpr int kLeastGap = 8;
constexpr int kArrowSize = 14;
constexpr int kArrowTop = 22;

struct Accent {
    double tint;
    double outline;
};

// Any status other than fail is treated as a warning, as in the header and in accent.
Accent accentOpacities(Status status)
{
    return status == Status::fail ? Accent{0.08, 0.35} : Accent{0.06, 0.2};
}

ThemeText* caption(const QString& text)
{
    return new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                         localized(text));
}

// A found or required value (22 medium), "—" for none, wrapping when
// `wraps`. Qt 6.4 sets no font features, so its digits keep the face's own
// widths.
ThemeText::Style valueStyle(bool wraps)
{
    return {.size = 22, .weight = QFont::Medium, .tracking = true, .wraps = wraps};
}

ThemeText* value(const QString& text)
{
    return new ThemeText(valueStyle(false), text.isEmpty() ? u"—"_s : text);
}

// The comparison's grid, which draws the arrow in its column between the
// blocks while they stand side by side.
class Comparison : public QWidget {
public:
    Comparison() { connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); }); }

    bool showsArrow = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!showsArrow || !grid)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Column 1 holds no widget, only a minimum width of 8 + 14 + 8 = 30, so starting 8 from
        // its left edge centres the arrow in it.
        const QRect column = grid->cellRect(0, 1);
        SymbolCatalog::paint(painter, QRectF(column.left() + kLeastGap, kArrowTop, kArrowSize, kArrowSize),
                             u"arrow.right"_s, Theme::textDim().resolve());
    }
};

// The width of a value on one line.
int oneLine(const ThemeText& value)
{
    // Rounded up with a pixel to spare: a text measuring 120.4 counts as 122.
    return int(std::ceil(QFontMetricsF(value.styledFont()).horizontalAdvance(value.text()))) + 1;
}

} // namespace

PreflightIssueCard::PreflightIssueCard(PreflightSheetState& state, const Preflight::Item& item, bool compact,
                                       QWidget* parent)
    : QWidget(parent), item_(item), padding_(compact ? 16 : 22)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding_, padding_, padding_, padding_);
    column->setSpacing(14);
    const bool fails = item.status == Status::fail;
    // The name is translated before it is put in capitals, so the lookup sees it as the item
    // spells it.
    const QString header = localized(fails ? u"BLOCKING"_s : u"WARNING"_s) + u" / "_s + localized(item.name).toUpper();
    column->addWidget(new Mono(header, Theme::readable(accent(item.status))));
    headline_ = new ThemeText({.size = 14, .weight = QFont::DemiBold, .tracking = true, .wraps = true},
                              PreflightSheetTexts::issueHeadline(item));
    column->addWidget(headline_);

    comparison_ = new Comparison;
    detectedCaption_ = caption(u"Detected"_s);
    detected_ = value(item.value);
    // Without an expected value both required pointers stay null, which rowWidth and arrange test
    // for.
    if (!item.expected.isEmpty()) {
        requiredCaption_ = caption(u"Required"_s);
        required_ = value(item.expected);
    }
    column->addWidget(comparison_);
    // Puts the captions and values into a layout, and so under a parent, at once; the first resize
    // corrects the choice if the row does not fit.
    arrange(true);

    const QString remedy = PreflightSheetTexts::remedy(item);
    if (!remedy.isEmpty()) {
        remedy_ = new ThemeText(
            {.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true}, remedy);
        column->addWidget(remedy_);
    }
    // Only a blocking finding about the file itself offers another profile; the state is passed on
    // to that button and not kept here.
    if (fails && item.section == Preflight::Section::file) {
        changeProfile_ = new PreflightChangeProfile(state, item.id());
        column->addWidget(changeProfile_, 0, Qt::AlignLeft);
    }
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

QColor PreflightIssueCard::accent(Status status)
{
    return status == Status::fail ? signalOrange() : Theme::warning();
}

// Measured from the texts rather than the laid-out widgets, so the answer is the same in both
// arrangements and a resize does not flip back and forth. Values of 122 and 100 need 122 + 2 * (16
// + 8) + 14 + 100 = 284.
int PreflightIssueCard::rowWidth() const
{
    int width = oneLine(*detected_) + 2 * (kBlockSpacing + kLeastGap) + kArrowSize;
    if (required_)
        width += oneLine(*required_);
    return width;
}

void PreflightIssueCard::arrange(bool sideBySide)
{
    // Spares the rebuild on resizes that change nothing; the layout test lets the first call
    // through whatever the flag holds.
    if (sideBySide == sideBySide_ && comparison_->layout())
        return;
    sideBySide_ = sideBySide;
    // The old layout must go first, since a widget accepts no second one. Deleting it leaves the
    // texts alive as children of the comparison widget.
    delete comparison_->layout();
    auto* grid = new QGridLayout(comparison_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    grid->addWidget(detectedCaption_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(detected_, 1, 0, Qt::AlignTop);
    if (sideBySide) {
        grid->setHorizontalSpacing(kBlockSpacing);
        grid->setColumnMinimumWidth(1, 2 * kLeastGap + kArrowSize);
        if (required_) {
            grid->addWidget(requiredCaption_, 0, 2, Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(required_, 1, 2, Qt::AlignTop);
        }
        // An empty last column takes up the spare width, keeping both blocks at the left.
        grid->setColumnStretch(3, 1);
    } else if (required_) {
        // The blocks 10 apart: the spacing on both sides of an empty row.
        grid->setRowMinimumHeight(2, 0);
        grid->setVerticalSpacing(5);
        grid->addWidget(requiredCaption_, 3, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(required_, 4, 0, Qt::AlignTop);
    }
    // The cast holds because the constructor only ever puts a Comparison here.
    static_cast<Comparison*>(comparison_)->showsArrow = sideBySide;
    comparison_->update();
    // Side by side each value keeps its one line; stacked it wraps. A line
    // that never wraps is measured once, not at every width asked.
    for (ThemeText* shown : {detected_, required_})
        if (shown && shown->style().wraps == sideBySide)
            shown->setStyle(valueStyle(!sideBySide));
}

void PreflightIssueCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A value row of 284 fits a compact card from a width of 316 on, since the padding takes 2 *
    // 16; any narrower and the blocks are stacked.
    arrange(rowWidth() <= width() - 2 * padding_);
}

void PreflightIssueCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(20);
    QPainterPath shape;
    // The half-pixel inset keeps the outline, 1 wide and centred on the path, wholly inside the
    // widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QColor fill = Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
    if (!Theme::resolved().glass)
        fill.setAlphaF(0.6f * fill.alphaF());
    painter.fillPath(shape, fill);
    const Accent opacities = accentOpacities(item_.status);
    QColor tint = accent(item_.status);
    tint.setAlphaF(opacities.tint);
    // Laid over the card colour along the same path, so the ground shows through the faint tint;
    // the outline comes last so that neither fill covers it.
    painter.fillPath(shape, tint);
    QColor outline = accent(item_.status);
    outline.setAlphaF(opacities.outline);
    painter.strokePath(shape, QPen(outline, 1));
}

} // namespace tarnwick
