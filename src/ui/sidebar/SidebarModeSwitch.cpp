/*
 * Draws equal segments over a track and turns a left press into a signal, without changing its own
 * selection. The owner answers `chosen` with setSelection, which stores the index and sends pillX_
 * towards the new segment; each change of that value repaints. Painting and hit testing both use
 * segmentRect, so the area pressed is the area drawn. Only the pill's x is eased; its size is
 * worked out afresh from the widget's width.
 */
#include "ui/sidebar/SidebarModeSwitch.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/strips/StripText.h"
#include "ui/tabstrip/TabTrack.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {

SidebarModeSwitch::SidebarModeSwitch(QStringList titles, QWidget* parent) : QWidget(parent), titles_(std::move(titles))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kSegmentHeight + 2 * kPadding);
    connect(&pillX_, &EasedValue::changed, this, [this] { update(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { update(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

double SidebarModeSwitch::segmentWidth() const
{
    // At 200 wide with two titles a segment is (200 - 6) / 2 = 97. The limits keep a very narrow
    // widget from giving a negative width and an empty list from dividing by zero.
    return std::max(0.0, double(width() - 2 * kPadding)) / std::max<qsizetype>(titles_.size(), 1);
}

int SidebarModeSwitch::pillIndex() const
{
    // With three titles a selection of 7 gives 2 and -1 gives 0. An empty list gives 0 too.
    return std::min(std::max(selection_, 0), std::max(int(titles_.size()) - 1, 0));
}

QRectF SidebarModeSwitch::segmentRect(int index) const
{
    return {kPadding + segmentWidth() * index, double(kPadding), segmentWidth(), double(kSegmentHeight)};
}

QRectF SidebarModeSwitch::pillRect() const { return {pillX_.value(), double(kPadding), segmentWidth(), double(kSegmentHeight)}; }

QRectF SidebarModeSwitch::targetPillRect() const { return segmentRect(pillIndex()); }

void SidebarModeSwitch::setSelection(int selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    // EasedValue jumps by itself while the desktop asks for less motion.
    placePill(animate_);
    update();
}

void SidebarModeSwitch::placePill(bool animated)
{
    pillX_.moveTo(targetPillRect().x(), EasedValue::kSpringDuration, EasedValue::spring(), animated);
}

void SidebarModeSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Segment widths follow the widget's, so the old x no longer fits any segment but the first.
    placePill(false);
}

QColor SidebarModeSwitch::titleColor(int index) const
{
    if (!marksTitle(index))
        return Theme::sidebarTextDim(0.9).resolve();
    return Theme::isDark() ? Theme::sidebarText(1).resolve() : Theme::pane().resolve();
}

QFont SidebarModeSwitch::titleFont(int index) const
{
    return StripText::tracked(Typography::contentFont(12, marksTitle(index) ? QFont::Medium : QFont::Normal));
}

QSize SidebarModeSwitch::sizeHint() const { return {200, kSegmentHeight + 2 * kPadding}; }

QSize SidebarModeSwitch::minimumSizeHint() const { return {0, kSegmentHeight + 2 * kPadding}; }

void SidebarModeSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    TabTrack::paintTrack(painter, QRectF(rect()), QRectF());
    // Without titles segmentWidth is the whole inner width, and a pill would fill the track.
    if (!titles_.isEmpty())
        TabTrack::paintPill(painter, pillRect());
    for (int i = 0; i < titles_.size(); ++i) {
        const QFont font = titleFont(i);
        painter.setFont(font);
        painter.setPen(titleColor(i));
        const QRectF segment = segmentRect(i);
        const QString title = QFontMetricsF(font).elidedText(localized(titles_[i]), Qt::ElideRight, segment.width());
        painter.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, title);
    }
}

void SidebarModeSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // The base class ignores the press, which lets it travel on to the parent.
        QWidget::mousePressEvent(event);
        return;
    }
    // A press in the padding chooses nothing. On an edge shared by two segments the lower index
    // wins, as contains() counts both edges.
    for (int i = 0; i < titles_.size(); ++i) {
        if (segmentRect(i).contains(event->position())) {
            Q_EMIT chosen(i);
            return;
        }
    }
}

} // namespace tarnwick
