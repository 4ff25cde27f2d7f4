/*
 * Draws the whole switch in one widget: the cells are only rectangles computed from the current
 * size, used alike for painting and for finding the cell under a click. User input goes through
 * pick(), which moves the selection and then emits, while the owner's setSelection() moves it
 * silently. The animation holds no position, only a progress from 0 to 1; pillRect() blends from_
 * and selection_ with it at each repaint. The selection may lie outside the titles, and then no
 * pill is drawn.
 */
#include "ui/kit/PillSwitch.h"

#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SignalColors.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace tarnwick {
namespace {

QColor withAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QStringList localizedAll(const QStringList& titles)
{
    QStringList shown;
    for (const QString& title : titles)
        shown.append(localized(title));
    return shown;
}

} // namespace

PillSwitch::PillSwitch(const QStringList& titles, Style style, QWidget* parent)
    : QWidget(parent), titles_(localizedAll(titles)), style_(style), motion_(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    motion_->setStartValue(0.0);
    motion_->setEndValue(1.0);
    motion_->setDuration(kAnimationMilliseconds);
    // A well-damped spring: a touch past the cell, then back.
    QEasingCurve spring(QEasingCurve::OutBack);
    spring.setOvershoot(0.5);
    motion_->setEasingCurve(spring);
    connect(motion_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The tracking in fontOf() comes from the theme, so a theme change can alter the title widths
    // and with them the size hint, not just the colours.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
    describe();
}

void PillSwitch::setSelection(int index)
{
    if (index == selection_)
        return;
    // Decided while selection_ still holds the old index. Both ends must be real cells, since
    // there is nowhere to slide from or to otherwise.
    const bool slide = animates() && selection_ >= 0 && selection_ < titles_.size() && index >= 0
                       && index < titles_.size();
    // A slide that is interrupted starts from where the pill is now.
    from_ = isAnimating() ? from_ + (selection_ - from_) * motion_->currentValue().toDouble() : selection_;
    // Stopped only after from_ has read the running value, and before start(), which does nothing
    // on an animation that is already running. Example: halfway from cell 0 to 2 the pill is at 1,
    // so choosing 0 then gives from_ = 1 and a slide from 1 back to 0.
    motion_->stop();
    selection_ = index;
    if (slide)
        motion_->start();
    describe();
    update();
}

// Ends a slide, because its positions were counted in the old cells. The selection is left as it
// is: with fewer titles it may now point past the last one, which leaves no pill and an empty
// accessible name until the owner chooses again.
void PillSwitch::setTitles(const QStringList& titles)
{
    titles_ = localizedAll(titles);
    motion_->stop();
    describe();
    updateGeometry();
    update();
}

// Goes together with titleInk(): the light style, for instance, swaps the theme's text and pane
// colours between the pill and its title.
QColor PillSwitch::pillFill(Style style)
{
    switch (style) {
    case Style::sidebar:
        return Theme::pane().resolve();
    case Style::light:
        return withAlpha(Theme::text().resolve(), 0.92);
    case Style::accent:
        return signalOrange();
    }
    return Theme::pane().resolve();
}

QColor PillSwitch::titleInk(Style style)
{
    switch (style) {
    case Style::sidebar:
        return Theme::text().resolve();
    case Style::light:
        return Theme::pane().resolve();
    case Style::accent:
        return signalInk();
    }
    return Theme::text().resolve();
}

QColor PillSwitch::inkOf(int index) const
{
    return index == selection_ ? titleInk(style_) : Theme::textDim().resolve();
}

QFont PillSwitch::fontOf(int index) const
{
    QFont font = Typography::contentFont(kTitleSize, index == selection_ ? QFont::Medium : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

QRectF PillSwitch::rowRect() const { return QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset); }

QRectF PillSwitch::cellRect(int index) const
{
    const QRectF row = rowRect();
    // Counting at least one title avoids a division by zero. A switch 306 wide with three titles
    // has a row of 300, so cell 1 starts at 103 and is 100 wide.
    const double width = row.width() / std::max<qsizetype>(titles_.size(), 1);
    return {row.left() + width * index, row.top(), width, row.height()};
}

QRectF PillSwitch::pillRect() const
{
    if (selection_ < 0 || selection_ >= titles_.size())
        return {};
    // A position in cells, fractional during a slide: from 0 to 2 at progress 0.25 it is 0.5. The
    // easing passes 1 for a moment, which carries the pill slightly beyond its cell.
    double at = selection_;
    if (isAnimating())
        at = from_ + (selection_ - from_) * motion_->currentValue().toDouble();
    const QRectF row = rowRect();
    const double width = row.width() / std::max<qsizetype>(titles_.size(), 1);
    return {row.left() + width * at, row.top(), width, row.height()};
}

bool PillSwitch::isAnimating() const { return motion_->state() == QAbstractAnimation::Running; }

bool PillSwitch::animates() const
{
    return isVisible() && !Motion::reduced() && Defaults::standard().boolean(kAnimateKey).value_or(true);
}

QSize PillSwitch::sizeHint() const
{
    double widest = 0;
    for (int i = 0; i < titles_.size(); ++i)
        widest = std::max(widest, QFontMetricsF(fontOf(i)).horizontalAdvance(titles_[i]) + 2 * kInset + 12);
    // All cells share one width, so the widest title sets it for each. With a widest text of 50, a
    // cell asks for 50 + 6 + 12 = 68, and three cells for 204 + 6 = 210.
    return {int(std::ceil(widest * std::max<qsizetype>(titles_.size(), 1) + 2 * kInset)), int(kHeight)};
}

// Far narrower than the titles need, so a tight layout may squeeze the switch; paintEvent then
// shrinks and cuts the titles.
QSize PillSwitch::minimumSizeHint() const { return {int(2 * kInset), int(kHeight)}; }

void PillSwitch::pick(int index)
{
    if (index < 0 || index >= titles_.size())
        return;
    // Selected before the signal goes out, so a slot that reads selection() sees the new index.
    setSelection(index);
    Q_EMIT picked(index);
}

void PillSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (int i = 0; i < titles_.size(); ++i) {
        // A press on the border around the row lies in no cell and picks nothing.
        if (cellRect(i).contains(event->position())) {
            pick(i);
            return;
        }
    }
}

void PillSwitch::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || titles_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With three titles and the last chosen, Right gives 3, clamped back to 2, and nothing is
    // emitted. With no choice (-1), either arrow lands on cell 0.
    const int next = std::clamp(selection_ + step, 0, int(titles_.size()) - 1);
    if (next != selection_)
        pick(next);
}

// Has to run after each change of the titles or the selection, since the accessible texts are
// stored copies.
void PillSwitch::describe()
{
    // Qt widgets have no accessible children without a whole interface of
    // their own: the switch reads as its chosen title among the others.
    const QString chosen = selection_ >= 0 && selection_ < titles_.size() ? titles_[selection_] : QString();
    setAccessibleName(chosen);
    setAccessibleDescription(titles_.join(u", "));
}

void PillSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Theme::text().resolve(), 0.06));
    painter.drawPath(rounded(QRectF(rect()), Theme::radius(9)));

    const QRectF pill = pillRect();
    if (!pill.isEmpty()) {
        const double radius = Theme::radius(7);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, Theme::isDark() ? 0.30f : 0.12f));
        // Drawn before the pill, which covers all but its rim: the top edges coincide, the sides
        // stick out by 0.5 and the bottom by 1.5.
        painter.drawPath(rounded(pill.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 1), radius));
        painter.setBrush(pillFill(style_));
        painter.drawPath(rounded(pill, radius));
    }

    for (int i = 0; i < titles_.size(); ++i) {
        const QRectF cell = cellRect(i).adjusted(kInset, 0, -kInset, 0);
        QFont font = fontOf(i);
        const double width = QFontMetricsF(font).horizontalAdvance(titles_[i]);
        if (width > cell.width() && width > 0) {
            // In a cell 40 wide, a title of 44 is scaled by about 0.91 and fits. A title of 80
            // would need 0.5, is held at 0.8, and at roughly 64 is cut by the elision below.
            const double scale = std::max(kLeastScale, cell.width() / width);
            font.setPointSizeF(font.pointSizeF() * scale);
        }
        painter.setFont(font);
        painter.setPen(inkOf(i));
        // Measured again with the font as it now is, since the shrunken one fits more letters.
        const QString shown = QFontMetricsF(font).elidedText(titles_[i], Qt::ElideRight, cell.width());
        painter.drawText(cell, Qt::AlignCenter, shown);
    }
}

} // namespace tarnwick
