/*
 * Draws a meeting row straight from the model's prepared Row and handles the mouse on its button,
 * which is painted and not a widget. Painting, clicks and tool tips all derive the button's place
 * from rowRect and joinRect, so what is drawn and what reacts coincide. A left press on the button
 * stores the row in pressed_, and a release on the same row's button emits joinClicked. Each
 * change of pressed_ repaints the viewport, because the pressed look is read from it while
 * painting.
 */
#include "ui/meetings/MeetingRowDelegate.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/meetings/MeetingRowModel.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QFont tracked(QFont font)
{
    // Read from the theme at each call, so measuring and drawing must both go through this
    // function to agree on widths.
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

// Null for another kind of model or a row out of range; the callers then draw nothing and react to
// nothing. The pointer leads into the model's list and is good only until the next show.
const MeetingRowModel::Row* rowAt(const QModelIndex& index)
{
    const auto* model = qobject_cast<const MeetingRowModel*>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount())
        return nullptr;
    return &model->row(index.row());
}

// The view hands out 42 points per item; the row takes the upper 40 and the last 2 stay empty as
// the gap to the next.
QRect rowRect(const QStyleOptionViewItem& option)
{
    return QRect(option.rect.topLeft(), QSize(option.rect.width(), MeetingRowDelegate::kRowHeight));
}

QString joinLabel()
{
    return localized(u"Join"_s);
}

QFont startFont()
{
    return tracked(Typography::narrowFont(13, QFont::DemiBold));
}

} // namespace

QRect MeetingRowDelegate::joinRect(const QRect& row, SheetButtonStyle::Weight weight)
{
    // The size follows the weight and the localised label, so callers must pass the row's current
    // weight.
    const QSize size = SheetButtonStyle(weight).sizeFor(joinLabel());
    // QRect::right() is the last column inside, hence the + 1. For a row at 0, 300 wide, and a
    // button 50 wide, x is 299 + 1 - 6 - 50 = 244, which leaves 6 points of padding on the right.
    return QRect(row.right() + 1 - kPadding - size.width(), row.top() + (row.height() - size.height()) / 2,
                 size.width(), size.height());
}

int MeetingRowDelegate::timeWidth()
{
    // Rounded up, since a fraction cut off could clip the last digit.
    return std::max(kTimeWidth, int(std::ceil(QFontMetricsF(startFont()).horizontalAdvance(u"00:00"_s))));
}

// An invalid `join` means the row has no button. With a 40 point time column, a row at 0, 300
// wide, and a button starting at 244, the text runs from 6 + 40 + 10 = 56 to 244 - 10 - 6 - 10 =
// 218; without a button it runs to 284. In a row too narrow for both the width is 0, never
// negative.
QRect MeetingRowDelegate::textRect(const QRect& row, const QRect& join)
{
    const int left = row.left() + kPadding + timeWidth() + kSpacing;
    const int right = join.isValid() ? join.left() - kSpacing - kLeastGap - kSpacing
                                     : row.right() + 1 - kPadding - kLeastGap - kSpacing;
    return QRect(left, row.top(), std::max(0, right - left), row.height());
}

void MeetingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const MeetingRowModel::Row* row = rowAt(index);
    if (!row)
        return;
    // The tint and all positions are based on this rectangle, not on option.rect, which includes
    // the gap.
    const QRect area = rowRect(option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (row->started) {
        const double radius = Theme::cornerRadius();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(area), radius, radius);
        painter->fillPath(shape, Theme::accentTint());
    }

    // The time column: start over end, centred as a pair.
    const QFont start = startFont();
    const QFont endFont = tracked(Typography::narrowFont(11));
    const QFontMetricsF startMetrics(start);
    const QFontMetricsF endMetrics(endFont);
    const double pair = startMetrics.height() + endMetrics.height();
    const double timeTop = area.top() + (area.height() - pair) / 2;
    const int column = timeWidth();
    const QRectF timeColumn(area.left() + kPadding, timeTop, column, pair);
    painter->setFont(start);
    painter->setPen(Theme::text().resolve());
    painter->drawText(QRectF(timeColumn.left(), timeTop, column, startMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, row->startText);
    painter->setFont(endFont);
    painter->setPen(Theme::textDim().resolve());
    painter->drawText(QRectF(timeColumn.left(), timeTop + startMetrics.height(), column, endMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, row->endText);

    // The title over the detail line, each one line cut at its end.
    const QRect join = row->join ? joinRect(area, *row->join) : QRect();
    const QRect text = textRect(area, join);
    const QFont titleFont = tracked(Typography::contentFont(12, QFont::Medium));
    const QFont countdownFont = tracked(Typography::narrowFont(11, QFont::DemiBold));
    const QFont serviceFont = tracked(Typography::narrowFont(11));
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF countdownMetrics(countdownFont);
    const QFontMetricsF serviceMetrics(serviceFont);
    // The taller font sets the line, so countdown and service are centred on the same height.
    const double detailHeight = std::max(countdownMetrics.height(), serviceMetrics.height());
    const double block = titleMetrics.height() + 1 + detailHeight;
    const double top = area.top() + (area.height() - block) / 2;
    painter->setFont(titleFont);
    painter->setPen(Theme::text().resolve());
    painter->drawText(QRectF(text.left(), top, text.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(row->title, Qt::ElideRight, text.width()));
    const double detailTop = top + titleMetrics.height() + 1;
    double x = text.left();
    const double right = text.left() + text.width();
    // The countdown takes its room first and the service gets what is left after a gap of 5.
    // Measuring the shortened text keeps the service next to what is really drawn.
    if (row->countdown) {
        const QString shown = countdownMetrics.elidedText(*row->countdown, Qt::ElideRight, right - x);
        painter->setFont(countdownFont);
        painter->setPen(Theme::accentText());
        painter->drawText(QRectF(x, detailTop, right - x, detailHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += countdownMetrics.horizontalAdvance(shown) + 5;
    }
    // A countdown that fills the line can push x to or past the edge; the service is then left
    // out.
    if (x < right) {
        painter->setFont(serviceFont);
        painter->setPen(Theme::textDim().resolve());
        painter->drawText(QRectF(x, detailTop, right - x, detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          serviceMetrics.elidedText(row->service, Qt::ElideRight, right - x));
    }
    // Restored before the button is drawn, so the button's style starts from the painter state the
    // view supplied.
    painter->restore();

    if (row->join) {
        const bool down = pressed_.isValid() && pressed_ == index;
        SheetButtonStyle(*row->join).paint(*painter, QRectF(join), joinLabel(), down, true);
    }
}

QSize MeetingRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The pitch and not the row height, since the view stacks items without spacing of its own.
    return QSize(std::max(1, option.rect.width()), kPitch);
}

bool MeetingRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    const auto type = event->type();
    // A double click counts as a press, because Qt sends it in place of the second press of two
    // quick clicks.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const MeetingRowModel::Row* row = rowAt(index);
    const bool onJoin = row && row->join && joinRect(rowRect(option), *row->join).contains(mouse->position().toPoint());
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    if (type == QEvent::MouseButtonRelease) {
        // A press that left its button joins nothing.
        const bool wasPressed = pressed_.isValid() && pressed_ == index;
        const bool anyPressed = pressed_.isValid();
        // Any left release ends the press, wherever on the row it falls, and it is cleared before
        // the signal, whose receiver may close the view.
        pressed_ = QPersistentModelIndex();
        if (view && anyPressed)
            view->viewport()->update();
        if (wasPressed && onJoin)
            Q_EMIT joinClicked(index.row());
        // A release is consumed only when it ends a press taken here.
        return anyPressed;
    }
    if (!onJoin)
        return false;
    // A persistent index follows its row when the model moves it and turns invalid on a reset, so
    // a press held across a reset joins nothing.
    pressed_ = index;
    if (view)
        view->viewport()->update();
    return true;
}

bool MeetingRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    const MeetingRowModel::Row* row = rowAt(index);
    // Off the button any tip still showing is taken down, yet the event counts as handled as long
    // as there is a row.
    if (event->type() != QEvent::ToolTip || !row || !row->join
        || !joinRect(rowRect(option), *row->join).contains(event->pos())) {
        QToolTip::hideText();
        return row != nullptr;
    }
    QToolTip::showText(event->globalPos(), row->joinTip, view);
    return true;
}

} // namespace tarnwick
