/*
 * Draws a section's header and turns mouse input into changes of the sidebar layout. Clicks, menu
 * choices and drops only call SidebarLayout; the fold shown comes back through
 * sidebarCollapsedChanged to followState, so the view holds no fold state of its own beyond the
 * animated value. One press is either a click or a drag, and pressPoint_ decides which. Title,
 * chevron and accessory share the band between the top and bottom padding, so sizeHint,
 * placeAccessory and paintEvent must agree on it.
 */
#include "ui/sidebar/SectionHeader.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/strips/StripText.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kHoverMotion{120};
constexpr std::chrono::milliseconds kFoldMotion{200};
constexpr double kSpacing = 4;
constexpr double kBottomPadding = 4;
constexpr double kChevronSize = 8.5;
constexpr double kCapsuleHeight = 2;

// Letter spacing added to the theme's own tracking in titleFont, not used in place of it.
double extraTracking()
{
    if (Theme::isBauhaus())
        return 0.8;
    if (Theme::isMono())
        return 2.2;
    return 0.6;
}

} // namespace

SectionHeader::SectionHeader(AppState& app, SidebarSection section, QWidget* accessory, QWidget* parent)
    : QWidget(parent), app_(app), section_(section), accessory_(accessory)
{
    setAcceptDrops(true);
    // With a fixed vertical policy the height comes from sizeHint, so whatever alters the font or
    // padding must call updateGeometry.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(section_.title());
    if (accessory_) {
        accessory_->setParent(this);
        // setParent hides a widget, so the accessory has to be shown again.
        accessory_->show();
    }
    const auto repaint = [this] { update(); };
    connect(&hover_, &EasedValue::changed, this, repaint);
    connect(&folded_, &EasedValue::changed, this, repaint);
    // A theme can change the title font and with it the height, so a repaint alone is not enough.
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { updateGeometry(); update(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { updateGeometry(); update(); });
    connect(&app_.sidebar(), &SidebarLayout::sidebarCollapsedChanged, this, [this] { followState(true); });
    themedContextMenu(*this, [this](MenuModel& menu) { buildMenu(menu); });
    // The first state is taken without animation, so a section that starts folded does not turn
    // its chevron on appearing.
    followState(false);
}

void SectionHeader::setPlacement(bool isFirst, int switchInset)
{
    if (isFirst == isFirst_ && switchInset == switchInset_)
        return;
    isFirst_ = isFirst;
    switchInset_ = switchInset;
    updateGeometry();
    // A new inset leaves the height as it was, so no resize event would come to move the
    // accessory.
    placeAccessory();
    update();
}

// Brings the chevron, tooltip and accessible description in line with the collapsed set. It only
// reads the state, so calling it again is harmless.
void SectionHeader::followState(bool animated)
{
    const bool folded = app_.sidebar().sidebarCollapsed().contains(section_);
    folded_.moveTo(folded ? 1 : 0, kFoldMotion, EasedValue::easeInOut(), animated);
    setToolTip(folded ? localized(QStringLiteral("Click to expand · drag to reorder"))
                      : localized(QStringLiteral("Click to collapse · drag to reorder")));
    setAccessibleDescription(folded ? localized(QStringLiteral("Collapsed. Click to expand, drag to reorder"))
                                    : localized(QStringLiteral("Click to collapse, drag to reorder")));
}

QString SectionHeader::shownTitle() const { return section_.title().toUpper(); }

QFont SectionHeader::titleFont() const
{
    QFont font = Typography::contentFont(kTitleSize, Theme::isBauhaus() ? QFont::Bold : Theme::emphasisWeight());
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking + extraTracking());
    return font;
}

// Hover blends from the dimmed text colour at rest to the full one; hover_ repaints the header at
// each step.
QColor SectionHeader::titleColor() const
{
    const QColor rest = withOpacity(Theme::sidebarTextDim(0.9).resolve(), 0.8);
    return mixed(rest, Theme::sidebarText(1).resolve(), hover_.value());
}

// The taller of title and accessory sets the band, and the sum is rounded up so that neither is
// cut. A title 13.2 high in a header that is not first gives 12 + 13.2 + 4 = 29.2, so 30.
QSize SectionHeader::sizeHint() const
{
    double content = QFontMetricsF(titleFont()).height();
    if (accessory_)
        content = std::max<double>(content, accessorySize().height());
    return {200, int(std::ceil(topPadding() + content + kBottomPadding))};
}

// The width may shrink to nothing, but the height may not go below the hint.
QSize SectionHeader::minimumSizeHint() const { return {0, sizeHint().height()}; }

// Needs an accessory; both callers check for one first.
QSize SectionHeader::accessorySize() const
{
    return accessory_->sizeHint().expandedTo(accessory_->minimumSize());
}

void SectionHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAccessory();
}

void SectionHeader::placeAccessory()
{
    if (!accessory_)
        return;
    const QSize size = accessorySize();
    // At height 30 with 12 on top the band is 30 - 12 - 4 = 14, so an accessory 10 high sits at y
    // = 12 + 2 = 14.
    const int band = height() - topPadding() - int(kBottomPadding);
    // Measured from the right edge: at width 200 with inset 13, an accessory 40 wide starts at x =
    // 147.
    accessory_->setGeometry(width() - switchInset_ - size.width(), topPadding() + (band - size.height()) / 2,
                            size.width(), size.height());
}

void SectionHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band(0, topPadding(), width(), height() - topPadding() - kBottomPadding);
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const double titleWidth = metrics.horizontalAdvance(shownTitle());
    painter.setFont(font);
    painter.setPen(titleColor());
    painter.drawText(QRectF(band.left(), band.top(), titleWidth + 1, band.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle());

    // Runs from 0.55 at rest to 0.9 under the pointer; halfway through the fade it is 0.725.
    const double chevronOpacity = 0.55 + (0.9 - 0.55) * hover_.value();
    // The chevron follows the title, not the edge: after a title 60 wide its centre is at 60 + 4 +
    // 4.25 = 68.25.
    const QPointF centre(band.left() + titleWidth + kSpacing + kChevronSize / 2, band.center().y());
    painter.save();
    // Moving the origin to the centre first makes the glyph turn in place; save and restore keep
    // this from shifting the capsule drawn below.
    painter.translate(centre);
    painter.rotate(chevronAngle());
    GlyphImage::paint(painter, QRectF(-kChevronSize / 2, -kChevronSize / 2, kChevronSize, kChevronSize),
                      QStringLiteral("chevron.down"), withOpacity(Theme::sidebarTextDim(0.9).resolve(), chevronOpacity),
                      false);
    painter.restore();

    if (targeted_) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(0, 0, width(), kCapsuleHeight), kCapsuleHeight / 2, kCapsuleHeight / 2);
        painter.fillPath(capsule, Theme::sidebarAccent().resolve());
    }
}

void SectionHeader::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    hover_.moveTo(1, kHoverMotion, EasedValue::easeInOut(), true);
}

void SectionHeader::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    hover_.moveTo(0, kHoverMotion, EasedValue::easeInOut(), true);
}

// The chevron is not turned here; followState does that when the layout reports the change.
void SectionHeader::toggle() { app_.sidebar().toggleSidebarCollapsed(section_); }

void SectionHeader::buildMenu(MenuModel& menu)
{
    const bool onSub = app_.sidebar().sidebarSub().contains(section_);
    // The action captures the app and the section, not the header, so it does not rely on this
    // widget still being there. The direction is fixed when the menu is built.
    menu.item(onSub ? QStringLiteral("Move to Main") : QStringLiteral("Move to Sub"), true,
              [&app = app_, section = section_, onSub] { app.sidebar().setSidebarSection(section, !onSub); });
}

// Returns false and changes nothing when the text is no section's raw value.
bool SectionHeader::dropText(const QString& text)
{
    const std::optional<SidebarSection> dragged = SidebarSection::fromRawValue(text);
    if (!dragged)
        return false;
    app_.sidebar().moveSidebarSection(*dragged, section_);
    return true;
}

QPixmap SectionHeader::dragPicture() const
{
    const QFont font = StripText::tracked(Typography::contentFont(12, QFont::Medium));
    const QFontMetricsF metrics(font);
    const QString title = section_.title();
    const QSizeF size(std::ceil(metrics.horizontalAdvance(title)) + 16, std::ceil(metrics.height()) + 8);
    const double ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but drawn in logical ones: at ratio 2 a 76 by 25 plate
    // gets 152 by 50 pixels and stays sharp.
    QPixmap picture((size * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(QPointF(0, 0), size), Theme::cornerRadius(), Theme::cornerRadius());
    painter.fillPath(plate, Theme::elevated().resolve());
    painter.setFont(font);
    painter.setPen(Theme::sidebarText(1).resolve());
    painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter | Qt::TextSingleLine, title);
    return picture;
}

void SectionHeader::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms a click or drag; pressing another button disarms one already begun.
    pressPoint_ = event->button() == Qt::LeftButton ? std::optional(event->position().toPoint()) : std::nullopt;
    event->accept();
}

void SectionHeader::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 and 3 is
    // still a click, 6 and 4 begins a drag.
    if (!pressPoint_ || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which blocks until the drag ends, so that a later release or move finds
    // no press to act on.
    pressPoint_.reset();
    auto* data = new QMimeData;
    // setText stores the value as text/plain, the format that the enter and drop handlers look
    // for.
    data->setText(section_.rawValue());
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    drag->setPixmap(dragPicture());
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void SectionHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that became a drag is no click.
    if (event->button() == Qt::LeftButton && pressPoint_ && rect().contains(event->position().toPoint()))
        toggle();
    pressPoint_.reset();
}

void SectionHeader::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void SectionHeader::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt counts file URLs as text too; only plain text is a section.
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
        event->ignore();
        return;
    }
    // Any plain text is let in here; whether it names a section is settled at the drop.
    event->acceptProposedAction();
    setTargeted(true);
}

void SectionHeader::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void SectionHeader::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the capsule is taken away here, also when the drop
    // is refused.
    setTargeted(false);
    // dropText performs the move itself, so it runs once and only after the format check.
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain")) || !dropText(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

} // namespace tarnwick
