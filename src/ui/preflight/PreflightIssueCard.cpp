#include "ui/preflight/PreflightIssueCard.h"

#include "checks/preflight/PreflightSheetTexts.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/preflight/PreflightChangeProfile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Status;

constexpr int kBlockSpacing = 16;
constexpr int kLeastGap = 8;
constexpr int kArrowSize = 14;
constexpr int kArrowTop = 22;

struct Accent {
    double tint;
    double outline;
};

Accent accentOpacities(Status status)
{
    return status == Status::fail ? Accent{0.08, 0.35} : Accent{0.06, 0.2};
}

// "Detected" or "Required" (12, dim) over a value (22 medium); `text` is
// where the value goes. Qt 6.4 sets no font features, so the digits keep
// the face's own widths.
QWidget* block(const QString& caption, const QString& value, ThemeText*& text)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                    localized(caption)));
    text = new ThemeText({.size = 22, .weight = QFont::Medium, .tracking = true, .wraps = true},
                         value.isEmpty() ? u"—"_s : value);
    column->addWidget(text);
    return box;
}

// The width of a value on one line.
int oneLine(const ThemeText& value)
{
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
    const QString header = localized(fails ? u"BLOCKING"_s : u"WARNING"_s) + u" / "_s + localized(item.name).toUpper();
    column->addWidget(new Mono(header, Theme::readable(accent(item.status))));
    headline_ = new ThemeText({.size = 14, .weight = QFont::DemiBold, .tracking = true, .wraps = true},
                              PreflightSheetTexts::issueHeadline(item));
    column->addWidget(headline_);

    comparison_ = new QWidget;
    detectedBlock_ = block(u"Detected"_s, item.value, detected_);
    arrowBox_ = new QWidget;
    auto* arrowColumn = new QVBoxLayout(arrowBox_);
    arrowColumn->setContentsMargins(0, kArrowTop, 0, 0);
    arrow_ = new GlyphImage(u"arrow.right"_s, kArrowSize, Theme::textDim().resolve());
    arrowColumn->addWidget(arrow_);
    arrowColumn->addStretch(1);
    if (!item.expected.isEmpty())
        requiredBlock_ = block(u"Required"_s, item.expected, required_);
    column->addWidget(comparison_);
    arrange(true);

    const QString remedy = PreflightSheetTexts::remedy(item);
    if (!remedy.isEmpty()) {
        remedy_ = new ThemeText(
            {.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true}, remedy);
        column->addWidget(remedy_);
    }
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

int PreflightIssueCard::rowWidth() const
{
    int width = oneLine(*detected_) + 2 * (kBlockSpacing + kLeastGap) + kArrowSize;
    if (required_)
        width += oneLine(*required_);
    return width;
}

void PreflightIssueCard::arrange(bool sideBySide)
{
    if (sideBySide == sideBySide_ && comparison_->layout())
        return;
    sideBySide_ = sideBySide;
    delete comparison_->layout();
    QBoxLayout* layout = nullptr;
    if (sideBySide) {
        auto* row = new QHBoxLayout(comparison_);
        row->setSpacing(kBlockSpacing);
        row->addWidget(detectedBlock_, 0, Qt::AlignTop);
        row->addSpacing(kLeastGap);
        row->addWidget(arrowBox_, 0, Qt::AlignTop);
        row->addSpacing(kLeastGap);
        if (requiredBlock_)
            row->addWidget(requiredBlock_, 0, Qt::AlignTop);
        row->addStretch(1);
        layout = row;
    } else {
        auto* stack = new QVBoxLayout(comparison_);
        stack->setSpacing(10);
        stack->addWidget(detectedBlock_);
        if (requiredBlock_)
            stack->addWidget(requiredBlock_);
        layout = stack;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    arrowBox_->setVisible(sideBySide);
    // Side by side each value keeps its one line; stacked it wraps.
    for (ThemeText* value : {detected_, required_})
        if (value)
            value->setMinimumWidth(sideBySide ? oneLine(*value) : 0);
}

void PreflightIssueCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(rowWidth() <= width() - 2 * padding_);
}

void PreflightIssueCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(20);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QColor fill = Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
    if (!Theme::resolved().glass)
        fill.setAlphaF(0.6f * fill.alphaF());
    painter.fillPath(shape, fill);
    const Accent opacities = accentOpacities(item_.status);
    QColor tint = accent(item_.status);
    tint.setAlphaF(opacities.tint);
    painter.fillPath(shape, tint);
    QColor outline = accent(item_.status);
    outline.setAlphaF(opacities.outline);
    painter.strokePath(shape, QPen(outline, 1));
}

} // namespace tarnwick
