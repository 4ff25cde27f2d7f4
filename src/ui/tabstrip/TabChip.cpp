/*
 * Draws one tab and handles its hover, selection and close cross. setFace() stores what to show,
 * while two eased values, one for hover and one for active, move between 0 and 1 and repaint the
 * chip as they change. The paint blends four corner looks by those two values, so it can show any
 * point of either transition. The plain flags switch at once: they decide whether the cross takes
 * clicks, and the eased values how strongly it shows.
 */
#include "ui/tabstrip/TabChip.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/strips/StripText.h"
#include "ui/tabstrip/CloseTabButton.h"
#include "ui/tabstrip/TabTrack.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr double kIcon = 15;
constexpr double kSpacing = 5;
constexpr double kSpacer = 4;
// The cross reaches this far into the chip's trailing padding.
constexpr int kCrossReach = 3;
constexpr std::chrono::milliseconds kHoverMotion{120};

// What a chip draws in one of its four corner states; states in between
// mix them.
struct Look {
    QColor background;
    QColor icon;
    QColor title;
    double opacity = 1;
};

// Gives the look of one corner state under the current theme. Both states are arguments, not read
// from the face or the chip, because the paint asks for all four combinations whatever state the
// chip is in.
Look look(const TabChip::Face& face, bool active, bool hover)
{
    const bool dark = Theme::isDark();
    Look made;
    if (active)
        made.background = Qt::transparent;
    else if (face.color != TabColor::none)
        made.background = withOpacity(face.color.color(), hover ? 0.22 : 0.14);
    else
        made.background = withOpacity(Theme::text().resolve(), hover ? 0.05 : 0);

    // The tool symbol outranks the lock, the same order as in iconSymbol(), so tint and glyph
    // belong together. The tab's own colour reaches the icon only when it is the folder.
    if (face.toolSymbol)
        made.icon = active ? Theme::accent() : Theme::textDim().resolve();
    else if (face.lockSymbol)
        made.icon = Theme::accent();
    else if (face.color != TabColor::none)
        made.icon = withOpacity(face.color.color(), active ? 1 : 0.8);
    else
        made.icon = active ? Theme::accent() : rgbColor(Theme::folderTintRGB(), 0.6);

    if (active && !dark)
        made.title = Theme::pane().resolve();
    else if (active || hover)
        made.title = Theme::ink(&ThemePalette::tabText, Theme::text().resolve());
    else
        made.title = Theme::ink(&ThemePalette::tabTextDim, withOpacity(Theme::textDim().resolve(), dark ? 0.62 : 1));

    made.opacity = !active && !hover && !dark ? 0.6 : 1;
    return made;
}

// A straight blend, `from` at 0 and `to` at 1. Halfway from opacity 0.6 to 1 gives 0.8.
Look between(const Look& from, const Look& to, double amount)
{
    return {mixed(from.background, to.background, amount), mixed(from.icon, to.icon, amount),
            mixed(from.title, to.title, amount), from.opacity + (to.opacity - from.opacity) * amount};
}

} // namespace

TabChip::TabChip(std::function<void()> onSelect, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), close_(new CloseTabButton(std::move(onClose), this))
{
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_Hover);
    const auto repaint = [this] {
        restyleCross();
        update();
    };
    connect(&hover_, &EasedValue::changed, this, repaint);
    connect(&active_, &EasedValue::changed, this, repaint);
    restyleCross();
}

QString TabChip::iconSymbol(const Face& face)
{
    if (face.toolSymbol)
        return *face.toolSymbol;
    if (face.lockSymbol)
        return *face.lockSymbol;
    if (Theme::isBauhaus())
        return QStringLiteral("folder");
    return QStringLiteral("folder.fill");
}

void TabChip::setFace(const Face& face, bool animated)
{
    // A chip without any title counts as not filled yet, and its first face takes its state
    // without springing. Both comparisons need the old face, so they come before it is
    // overwritten.
    const bool first = face_.title.isEmpty() && face_.fullTitle.isEmpty();
    const bool activeChanged = face.isActive != face_.isActive;
    face_ = face;
    const QString shownTip = face_.fullTitle.isEmpty() ? face_.title : face_.fullTitle;
    setToolTip(shownTip);
    setAccessibleName(localized(QStringLiteral("Tab ")) + face_.title);
    close_->setAccessibleName(localized(QStringLiteral("Close tab ")) + face_.title);
    // Moves only on a flip or a first face, so a new title arriving in mid-spring does not start
    // the motion again.
    if (activeChanged || first)
        active_.moveTo(face_.isActive ? 1 : 0, EasedValue::kSpringDuration, EasedValue::spring(), animated && !first);
    restyleCross();
    update();
}

// Sets the cross from the chip's present state; it runs after every change of face, hover, eased
// value or palette.
void TabChip::restyleCross()
{
    close_->setVisible(face_.canClose);
    const bool shown = face_.isActive || hovered_;
    // An unseen cross still lies over the chip. Letting the mouse through sends the click to the
    // chip, which selects the tab.
    close_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    close_->setInk(face_.isActive && !Theme::isDark() ? std::optional(withOpacity(Theme::pane().resolve(), 0.7))
                                                      : std::nullopt);
    // As much as the chip is active or hovered.
    close_->setOpacity(std::max(active_.value(), hover_.value()));
}

// A chip 120 wide puts the cross at 120 - 8 + 3 - 22 = 93, ending 5 short of the trailing edge.
// The place depends on the size alone, so resizing is what moves it.
void TabChip::placeCross()
{
    close_->move(width() - kPadding + kCrossReach - CloseTabButton::kSide, (height() - CloseTabButton::kSide) / 2);
}

void TabChip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCross();
}

void TabChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The cross holds an ink worked out earlier and needs a new one, whereas the chip resolves its
    // own colours at each paint.
    if (event->type() == QEvent::PaletteChange)
        restyleCross();
}

void TabChip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Set before the move, since a change signalled by the eased value runs restyleCross(), which
    // reads this flag.
    hovered_ = true;
    hover_.moveTo(1, kHoverMotion, EasedValue::easeInOut(), true);
    restyleCross();
}

void TabChip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    hover_.moveTo(0, kHoverMotion, EasedValue::easeInOut(), true);
    restyleCross();
}

void TabChip::mousePressEvent(QMouseEvent* event)
{
    // Every press sets this anew, so pressing another button during a left press withdraws the
    // click. Accepting the event keeps it from the parent and brings the release here.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TabChip::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    // Comes last, with the press already cleared, and nothing touches the chip after the callback.
    if (click && onSelect_)
        onSelect_();
}

void TabChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double active = active_.value();
    const double hover = hover_.value();
    // Hover is blended within the idle and the active look first, then the two results by
    // `active`. In the light appearance with both at 0.5, the opacities are 0.8 and 1, so 0.9 is
    // drawn.
    const Look idle = between(look(face_, false, false), look(face_, false, true), hover);
    const Look lit = between(look(face_, true, false), look(face_, true, true), hover);
    const Look shown = between(idle, lit, active);

    const double radius = TabTrack::innerRadius();
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(background, shown.background);

    // Set after the background is filled, so the fade reaches only the icon and the title.
    painter.setOpacity(shown.opacity);
    const QRectF icon(kPadding, (height() - kIcon) / 2, kIcon, kIcon);
    // This folder is drawn without an ink and at 16 instead of 15.
    const bool bauhausFolder = !face_.toolSymbol && !face_.lockSymbol && Theme::isBauhaus();
    GlyphImage::paint(painter, bauhausFolder ? icon.adjusted(-0.5, -0.5, 0.5, 0.5) : icon, iconSymbol(face_),
                      bauhausFolder ? std::nullopt : std::optional(shown.icon), false);

    // The weight follows the flag at once, while the colours ease.
    QFont font = StripText::tracked(Typography::contentFont(12, face_.isActive ? QFont::Medium : QFont::Normal));
    painter.setFont(font);
    painter.setPen(shown.title);
    const double titleLeft = icon.right() + kSpacing;
    // Room is kept for the cross even while it is faded out, so hovering never shifts or shortens
    // the title.
    const double titleRight = face_.canClose ? close_->x() - kSpacer : width() - kPadding;
    // In a chip too narrow for a title the width becomes 0, not negative.
    const QRectF titleBox(titleLeft, 0, std::max(0.0, titleRight - titleLeft), height());
    const QString text = QFontMetricsF(font).elidedText(face_.title, Qt::ElideRight, titleBox.width());
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
}

} // namespace tarnwick
