/*
 * Draws the Join button and runs the clock of its alert ring, which the holder paints. setMeeting
 * stores the meeting and the alerting flag, and a change of that flag or a fresh show restarts the
 * looping animation; each step emits ringChanged, after which the holder reads ringScale and
 * ringOpacity. Hover is a separate eased value that just affects the fill. Hiding the pill stops
 * the pulse, so showing it has to start it again.
 */
#include "ui/meetings/JoinPill.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kHoverMotion{120};
constexpr double kGlyph = 14;
constexpr double kSpacing = 5;
constexpr double kHoveredFill = 0.85;

QString label()
{
    return localized(u"Join"_s);
}

} // namespace

JoinPill::JoinPill(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pulse_.setStartValue(0.0);
    pulse_.setEndValue(1.0);
    pulse_.setDuration(kPulseMilliseconds);
    // A loop count of -1 repeats until stop() is called, which restartPulse and hideEvent do.
    pulse_.setLoopCount(-1);
    pulse_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&pulse_, &QVariantAnimation::valueChanged, this, &JoinPill::ringChanged);
    connect(&hover_, &EasedValue::changed, this, [this] { update(); });
    // A new style can change the letter tracking and so the label's width, which needs a new
    // layout; the notifier below leads to a repaint alone.
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] {
        updateGeometry();
        update();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void JoinPill::setMeeting(const Meeting& meeting, bool alerting)
{
    meeting_ = meeting;
    QString tip = localized(u"Join %1"_s).arg(meeting.title);
    if (meeting.link && meeting.link->service)
        tip += u" · "_s + meeting.link->service->rawValue();
    setToolTip(tip);
    setAccessibleName(localized(u"Join %1"_s).arg(meeting.title));
    // Compares the old flag with the new one while storing it. Repeated calls with the same flag,
    // as from MeetingButton's regular evaluation, leave a running pulse undisturbed instead of
    // jerking it back to the edge.
    if (std::exchange(alerting_, alerting) != alerting)
        restartPulse();
}

// From the pill's edge, growing only while the reminder is due.
void JoinPill::restartPulse()
{
    pulse_.stop();
    pulse_.setCurrentTime(0);
    // While the pill is not visible the flag is merely remembered, and showEvent calls this again
    // to start the pulse.
    if (alerting_ && isVisible())
        pulse_.start();
    // Emitted even when nothing was started, so that the holder repaints and a ring that has just
    // ended disappears.
    Q_EMIT ringChanged();
}

double JoinPill::ringScale() const
{
    // The animated value runs from 0 to 1: at 0.5 the scale is 1 + 0.18 × 0.5 = 1.09. When not
    // pulsing, the ring sits at its base size.
    return 1.0 + kRingGrowth * (isPulsing() ? pulse_.currentValue().toDouble() : 0.0);
}

double JoinPill::ringOpacity() const
{
    if (!alerting_)
        return 0;
    // At an animated value of 0.5 this gives 0.7 × 0.5 = 0.35. An alerting pill whose animation is
    // stopped reports the full 0.7.
    return kRingOpacity * (1.0 - (isPulsing() ? pulse_.currentValue().toDouble() : 0.0));
}

double JoinPill::radius()
{
    return Theme::cornerRadius();
}

QFont JoinPill::labelFont() const
{
    QFont font = Typography::narrowFont(12, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QSize JoinPill::sizeHint() const
{
    // The fixed part is 20 + 14 + 5 = 39 points, to which the label's advance is added; rounding
    // up keeps a fractional width from cutting the text. It must use the same font and label as
    // paintEvent.
    const double width = 2 * kPadding + kGlyph + kSpacing + QFontMetricsF(labelFont()).horizontalAdvance(label());
    return QSize(int(std::ceil(width)), kHeight);
}

void JoinPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, radius(), radius());
    QColor fill = Theme::accent();
    // Goes from the full alpha at rest to 0.85 of it when hovered; halfway through the hover the
    // factor is 1 - 0.15 × 0.5 = 0.925.
    fill.setAlphaF(float(fill.alphaF() * (1.0 - (1.0 - kHoveredFill) * hover_.value())));
    painter.fillPath(shape, fill);
    const QColor ink = rgbColor(Theme::onAccentRGB());
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const double width = kGlyph + kSpacing + metrics.horizontalAdvance(label());
    // Centres glyph and label as one group, which leaves about kPadding on either side at the
    // hinted width.
    const double left = (frame.width() - width) / 2;
    GlyphImage::paint(painter, QRectF(left, (frame.height() - kGlyph) / 2, kGlyph, kGlyph), u"video.fill"_s, ink, false);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(left + kGlyph + kSpacing, 0, frame.width() - left - kGlyph - kSpacing, frame.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label());
}

void JoinPill::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    hover_.moveTo(1, kHoverMotion, EasedValue::easeInOut(), true);
}

void JoinPill::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    hover_.moveTo(0, kHoverMotion, EasedValue::easeInOut(), true);
}

// A pill shown anew starts unhovered, its pulse from the edge.
void JoinPill::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    hovered_ = false;
    hover_.moveTo(0, kHoverMotion, EasedValue::easeInOut(), false);
    restartPulse();
}

void JoinPill::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    // Keeps the endless animation from ticking and emitting ringChanged for a pill nobody sees.
    pulse_.stop();
}

} // namespace tarnwick
