/*
 * Makes a list view as tall as all its rows together, so that the column around it scrolls and the
 * list itself never does. The delegate measures, the model holds the rows, and a layout learns the
 * height through heightForWidth and sizeHint. Whatever changes the measured heights has to end in
 * updateGeometry, or the layout goes on using the old height.
 */
#include "ui/preflight/SpecRowList.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/preflight/PreflightCard.h"
#include "ui/preflight/SpecRowDelegate.h"
#include "ui/preflight/SpecRowModel.h"

#include <QPaintEvent>
#include <QPainter>

namespace tarnwick {

SpecRowList::SpecRowList(QWidget* parent)
    : QListView(parent), rows_(new SpecRowModel(this)), delegate_(new SpecRowDelegate(*this, *rows_))
{
    setModel(rows_);
    setItemDelegate(delegate_);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { Q_EMIT opened(index.row()); });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { Q_EMIT opened(index.row()); });
    // A new result or theme changes the rows' heights, so the list's too.
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
    // updateGeometry only tells the surrounding layout; the delayed layout makes the view ask for
    // its rows' sizes again. A model reset does without it, as QListView then lays out by itself.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        scheduleDelayedItemsLayout();
    });
}

void SpecRowList::setCompact(bool compact)
{
    if (compact == delegate_->compact())
        return;
    delegate_->setCompact(compact);
    updateGeometry();
    scheduleDelayedItemsLayout();
}

int SpecRowList::heightForWidth(int width) const
{
    // A width of 0 is measured as 1.
    return delegate_->totalHeight(std::max(width, 1));
}

QSize SpecRowList::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

QSize SpecRowList::minimumSizeHint() const
{
    // Lets a layout narrow the list freely; the Fixed vertical policy still holds the height to
    // sizeHint.
    return {0, 0};
}

void SpecRowList::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before the base class opens its own on the same viewport, hence
        // the inner scope.
        QPainter painter(viewport());
        painter.setClipRegion(event->region());
        PreflightCard::paint(painter, QRectF(viewport()->rect()));
    }
    QListView::paintEvent(event);
}

} // namespace tarnwick
