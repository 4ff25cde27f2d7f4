/*
 * Paints a file row and handles its remove button without a child widget: the button is just the
 * rectangle from removeRect, which painting, clicks and tooltips share. paint works inwards from
 * both ends, first the state part from the right, then icon, name and details from the left into
 * the room that remains. The row's state is read from the index's roles on each call, and the
 * delegate keeps none of its own.
 */
#include "ui/media/convert/ConvertFileRowDelegate.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImageCache.h"
#include "ui/media/convert/ConvertFileListModel.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Role = ConvertFileListModel::Role;

// The tracking is part of the font, so metrics made from it measure the same width that is later
// drawn.
QFont themed(double size)
{
    QFont font = Typography::contentFont(size);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

// The state part at the row's end, before the remove button: its width
// and what it holds.
struct RowEnd {
    QString failure;
    double progress = -1;
    bool completed = false;
    bool removable = false;
};

// Each member is filled from the model, so the defaults above do not apply here. An unanswered
// progressRole would read as 0 and draw an empty bar, which is why the model must give a negative
// number for rows that are not converting.
RowEnd rowEnd(const QModelIndex& index)
{
    return {index.data(Role::failureRole).toString(), index.data(Role::progressRole).toDouble(),
            index.data(Role::completedRole).toBool(), index.data(Role::removableRole).toBool()};
}

} // namespace

// QRect::right() is the last pixel inside, hence the + 1. A row at 0, 0 of 300 × 20 gives x = 300
// - 22 = 278 and y = (20 - 18) / 2 = 1.
QRect ConvertFileRowDelegate::removeRect(const QRect& row)
{
    return QRect(row.right() + 1 - kRemoveWidth, row.top() + (row.height() - kRemoveHeight) / 2, kRemoveWidth,
                 kRemoveHeight);
}

QSize ConvertFileRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {0, kRowHeight};
}

void ConvertFileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The view goes on using this painter, so the font, pen and hint set below are undone by
    // restore at the end; a return in between would skip it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    const RowEnd end = rowEnd(index);
    // The right edge of the space still free; each part drawn at the end moves it left by its
    // width and a gap. In a 300 wide row at 0 it goes from 300 to 272 after the button, and to 186
    // after a progress bar.
    double right = row.right() + 1;

    if (end.removable) {
        const QRect button = removeRect(row);
        painter->drawPixmap(QRect(button.center().x() - 5, button.center().y() - 5, 11, 11),
                            Glyphs::image(u"trash"_s, 11, Theme::textDim().resolve()));
        right = button.left() - kSpacing;
    }
    // At most one state is drawn, in this order of precedence: failure, progress, check mark.
    if (!end.failure.isEmpty()) {
        const QFont font = themed(10);
        const QFontMetricsF metrics(font);
        // A message gets no more than 45% of the row, 135 of 300, so a long one leaves room for
        // the name; the tooltip has the full text.
        const double width = std::min(metrics.horizontalAdvance(end.failure), row.width() * 0.45);
        painter->setFont(font);
        painter->setPen(Theme::danger());
        const QRectF box(right - width, row.top(), width, row.height());
        painter->drawText(box, Qt::AlignVCenter | Qt::AlignRight,
                          metrics.elidedText(end.failure, Qt::ElideRight, width));
        right = box.left() - kSpacing;
    } else if (end.progress >= 0) {
        const QRectF track(right - kBarWidth, row.center().y() - 2, kBarWidth, 4);
        QPainterPath whole;
        whole.addRoundedRect(track, 2, 2);
        QColor faint = Theme::text().resolve();
        faint.setAlphaF(0.1);
        painter->fillPath(whole, faint);
        // The clamp keeps the fill inside the track if the fraction strays outside 0 to 1; 0.25
        // fills 20 of the 80.
        QPainterPath done;
        done.addRoundedRect(QRectF(track.left(), track.top(), track.width() * std::clamp(end.progress, 0.0, 1.0),
                                   track.height()),
                            2, 2);
        painter->fillPath(done, Theme::accent());
        right = track.left() - kSpacing;
    } else if (end.completed) {
        const QRectF mark(right - 9, row.center().y() - 4.5, 9, 9);
        painter->drawPixmap(mark.toAlignedRect(), Glyphs::image(u"checkmark"_s, 9, Theme::accent()));
        right = mark.left() - kSpacing;
    }

    double left = row.left() + kSpacing;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(painter, QRect(int(left), row.top() + (row.height() - kIcon) / 2, kIcon, kIcon));
    // The icon's place is kept even while there is no icon, so names start 26 from the row's left
    // edge and do not shift when the icon arrives.
    left += kIcon + kSpacing;

    // The name comes first; the details take what is left.
    const QFont nameFont = themed(11);
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = index.data(Qt::DisplayRole).toString();
    // In a very narrow row the end part can reach past left; the room is then 0, not negative.
    const double room = std::max(0.0, right - left);
    const double nameWidth = std::min(nameMetrics.horizontalAdvance(name), room);
    painter->setFont(nameFont);
    painter->setPen(Theme::text().resolve());
    painter->drawText(QRectF(left, row.top(), nameWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      nameMetrics.elidedText(name, Qt::ElideMiddle, nameWidth));
    left += nameWidth + kSpacing;

    const QString details = index.data(Role::detailsRole).toString();
    // Details are dropped when 12 or less remains. With nothing at the end of a 300 wide row and a
    // name 100 wide, left is 132 and they get 168.
    if (!details.isEmpty() && right - left > 12) {
        const QFont font = themed(10);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(Theme::textDim().resolve());
        painter->drawText(QRectF(left, row.top(), right - left, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          metrics.elidedText(details, Qt::ElideRight, right - left));
    }
    painter->restore();
}

bool ConvertFileRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // removableRole is asked at the moment of the click, so a run started since the last paint
    // already blocks removal.
    if (mouse->button() != Qt::LeftButton || !index.data(Role::removableRole).toBool()
        || !removeRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    Q_EMIT removeRequested(index.data(Role::urlRole).toUrl());
    return true;
}

bool ConvertFileRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString tip;
    // A failed row can often be removed too; over the button its action is named, and elsewhere in
    // the row the failure is shown.
    if (index.data(Role::removableRole).toBool() && removeRect(option.rect).contains(event->pos()))
        tip = localized(u"Remove from this conversion"_s);
    else
        tip = index.data(Role::failureRole).toString();
    // Hiding the text takes away a tip left from another row, and returning true marks the event
    // as handled.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace tarnwick
