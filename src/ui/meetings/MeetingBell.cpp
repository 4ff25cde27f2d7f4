/*
 * Draws the bell and its optional countdown, blending between a closed and an open look. present
 * and setOpen store what is to be shown and return early when nothing changed; hover and opening
 * each have a flag that flips at once and an eased value that follows it. paintEvent works mainly
 * from the eased values, whereas ink and ground answer from the flags and so describe the look
 * once the motion has ended. The teenage style skips the open blend and marks the open state with
 * a dot.
 */
#include "ui/meetings/MeetingBell.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/MeetingGlyphs.h"
#include "ui/kit/ColorSteps.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kHoverMotion{120};
constexpr std::chrono::milliseconds kOpenMotion{200};
constexpr double kSpacing = 4;
constexpr double kDot = 4;

} // namespace

MeetingBell::MeetingBell(QWidget* parent) : QAbstractButton(parent), symbol_(u"bell"_s)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(localized(u"Meetings"_s));
    const auto repaint = [this] { update(); };
    connect(&hover_, &EasedValue::changed, this, repaint);
    connect(&openLook_, &EasedValue::changed, this, repaint);
    // The countdown's tracking comes from the style, so a new style can change the hinted width as
    // well as the look.
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] {
        updateGeometry();
        update();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, repaint);
}

void MeetingBell::present(bool filled, const std::optional<QString>& countdown)
{
    const QString symbol = filled ? u"bell.fill"_s : u"bell"_s;
    if (symbol == symbol_ && countdown == countdown_)
        return;
    symbol_ = symbol;
    // Both symbols are drawn in the same 16-point box, so just a changed countdown can alter the
    // width and call for a new layout.
    if (std::exchange(countdown_, countdown) != countdown)
        updateGeometry();
    update();
}

void MeetingBell::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    openLook_.moveTo(open ? 1 : 0, kOpenMotion, EasedValue::easeInOut(), true);
    // The teenage dot follows open_ and not the eased value, so it needs this repaint to appear or
    // vanish at once.
    update();
}

QFont MeetingBell::countdownFont() const
{
    QFont font = Typography::narrowFont(12, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QSize MeetingBell::sizeHint() const
{
    double width = kGlyph;
    if (countdown_)
        width += kSpacing + QFontMetricsF(countdownFont()).horizontalAdvance(*countdown_) + 2 * kCountdownPadding;
    // Without a countdown the 16-point glyph is raised to the least width of 32. With a countdown
    // 30 points wide the sum is 16 + 4 + 30 + 16 = 66.
    return QSize(std::max(kLeastWidth, int(std::ceil(width))), kHeight);
}

QColor MeetingBell::ink() const
{
    // The accent ink is tied to the solid tile, which the teenage style never shows; there an open
    // bell keeps its closed ink.
    if (open_ && !Theme::isTeenage())
        return rgbColor(Theme::onAccentRGB());
    return countdown_ ? Theme::accentText() : Theme::toolbarInk().resolve();
}

QColor MeetingBell::ground() const
{
    if (open_ && !Theme::isTeenage())
        return Theme::accent();
    QColor tint = Theme::accentTint();
    // Strengthening is capped at opaque: a tint alpha of 0.2 becomes 0.32 under the pointer, while
    // 0.7 would give 1.12 and is held at 1.
    if (countdown_)
        tint.setAlphaF(float(std::min(1.0, tint.alphaF() * (hovered_ ? kHoveredTint : 1.0))));
    else if (!hovered_)
        tint.setAlphaF(0);
    return tint;
}

void MeetingBell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const double radius = Theme::cornerRadius();
    const bool teenage = Theme::isTeenage();
    // Holding this at 0 switches off both the accent tile and the ink blend for the teenage style,
    // even while openLook_ is moving.
    const double open = teenage ? 0.0 : openLook_.value();
    const double hover = hover_.value();

    // The closed look, its tint following the hover, under the open one.
    QColor tint = Theme::accentTint();
    // With a countdown the factor runs from 1 to 1.6, so halfway through the hover it is 1.3.
    // Without one the factor is the hover amount itself, and the tint is absent at rest.
    tint.setAlphaF(float(std::min(1.0, tint.alphaF() * (countdown_ ? 1.0 + (kHoveredTint - 1.0) * hover : hover))));
    QPainterPath shape;
    shape.addRoundedRect(frame, radius, radius);
    if (tint.alphaF() > 0)
        painter.fillPath(shape, tint);
    if (open > 0) {
        painter.save();
        // The tile fades in over the tint. save and restore confine the opacity to it, otherwise
        // glyph and countdown would fade as well.
        painter.setOpacity(open);
        painter.fillPath(shape, Theme::accent());
        painter.restore();
    }
    const QColor closedInk = countdown_ ? Theme::accentText() : Theme::toolbarInk().resolve();
    // Uses the same amount as the tile, so the ink changes together with the ground behind it.
    const QColor shownInk = mixed(closedInk, rgbColor(Theme::onAccentRGB()), open);

    // Leaves out the padding that sizeHint adds: in a widget 66 points wide the content is 50, so
    // centring gives the 8 points on either side.
    double width = kGlyph;
    QFontMetricsF metrics(countdownFont());
    if (countdown_)
        width += kSpacing + metrics.horizontalAdvance(*countdown_);
    const double left = (frame.width() - width) / 2;
    // The meeting glyphs in every style: the desktop's icon set, which the
    // classic and mono styles show, has one bell for both, and the fill is
    // what tells a connected calendar.
    const Glyphs::Drawer* drawer = GlyphImage::drawing(symbol_);
    // symbol_ is either "bell" or "bell.fill", and the result of the lookup is dereferenced
    // directly, so the table must hold whichever of them drawing() does not supply.
    if (!drawer)
        drawer = &*MeetingGlyphs::table().constFind(symbol_);
    GlyphImage::render(painter, QRectF(left, (frame.height() - kGlyph) / 2, kGlyph, kGlyph), *drawer, shownInk, false);
    if (countdown_) {
        painter.setFont(countdownFont());
        painter.setPen(shownInk);
        painter.drawText(QRectF(left + kGlyph + kSpacing, 0, metrics.horizontalAdvance(*countdown_) + 1, frame.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, *countdown_);
    }
    if (teenage && open_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        // In a 28-point-high bell the dot spans 23 to 27, which leaves one point free beneath it.
        painter.drawEllipse(QRectF(frame.center().x() - kDot / 2, frame.bottom() - 1 - kDot, kDot, kDot));
    }
}

void MeetingBell::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    hover_.moveTo(1, kHoverMotion, EasedValue::easeInOut(), true);
}

void MeetingBell::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    hover_.moveTo(0, kHoverMotion, EasedValue::easeInOut(), true);
}

} // namespace tarnwick
