/*
 * Shows the files of a conversion in a scrolling list on a rounded card that it paints itself. The
 * row model supplies the rows and the delegate draws them; the delegate's remove request goes
 * straight to the sheet model. When the row model resets, relayout() fixes the box's height anew
 * from the row count, up to a limit beyond which the list scrolls.
 */
#include "ui/media/convert/ConvertFileList.h"

#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertFileListModel.h"
#include "ui/media/convert/ConvertFileRowDelegate.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

ConvertFileList::ConvertFileList(ConvertSheetModel& model, const ConvertFileFacts& facts, bool wide, QWidget* parent)
    : QWidget(parent),
      rows_(new ConvertFileListModel(model, facts, this)),
      delegate_(new ConvertFileRowDelegate(this)),
      view_(new QListView),
      wide_(wide)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->addWidget(view_);
    view_->setModel(rows_);
    view_->setItemDelegate(delegate_);
    // Every row is as tall as the next: the view never asks the delegate
    // for each of thousands of rows.
    view_->setUniformItemSizes(true);
    view_->setSpacing(0);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setMouseTracking(true);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The viewport, the view and its style sheet are all made transparent, so that the card
    // painted by paintEvent() shows behind the rows.
    view_->viewport()->setAutoFillBackground(false);
    view_->setAttribute(Qt::WA_TranslucentBackground);
    view_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(delegate_, &ConvertFileRowDelegate::removeRequested, &model, &ConvertSheetModel::remove);
    // The height follows resets alone, so a change in the number of rows has to reach the view as
    // a model reset.
    connect(rows_, &QAbstractItemModel::modelReset, this, &ConvertFileList::relayout);
    relayout();
}

// With rows of 20, 3 files need 3 × 20 + 12 = 72. The narrow limit of 140 takes effect from 7
// files and the wide one of 640 from 32. Computing in 64 bits keeps a huge count from overflowing
// before the limit applies.
int ConvertFileList::heightFor(qsizetype files, bool wide)
{
    return int(std::min<qint64>(qint64(files) * ConvertFileRowDelegate::kRowHeight + 2 * kInset, wide ? 640 : 140));
}

void ConvertFileList::setWide(bool wide)
{
    if (wide == wide_)
        return;
    wide_ = wide;
    relayout();
}

void ConvertFileList::relayout() { setFixedHeight(heightFor(rows_->rowCount(), wide_)); }

void ConvertFileList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath shape;
    // Moved in by half a point so that the 1-point outline, centred on the path, stays whole
    // inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
    painter.setPen(QPen(Theme::stroke().resolve(), 1));
    painter.drawPath(shape);
}

} // namespace tarnwick
