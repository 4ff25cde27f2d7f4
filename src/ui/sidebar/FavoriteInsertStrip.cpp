/*
 * Takes files dropped between favourites and inserts them at the strip's index. The strip is a
 * child of the row it covers and follows that row's size through an event filter. It paints
 * nothing until a drag with files sets `targeted_`, and both leave and drop clear it.
 */
#include "ui/sidebar/FavoriteInsertStrip.h"

#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/sidebar/SidebarDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QPainter>

namespace tarnwick {
namespace {

constexpr double kLine = 2;

} // namespace

FavoriteInsertStrip::FavoriteInsertStrip(AppState& app, qsizetype index, Qt::Edge edge, QWidget& row)
    : QWidget(&row), app_(app), index_(index), edge_(edge)
{
    setAcceptDrops(true);
    // The strip is placed by hand and not by a layout, so it has to watch the row's resizes
    // itself.
    row.installEventFilter(this);
    place();
    raise();
    // Qt keeps a child hidden when it is added to a parent already on screen, until it is shown
    // explicitly.
    show();
}

bool FavoriteInsertStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    // False lets the row handle the event too.
    return false;
}

void FavoriteInsertStrip::place()
{
    const QWidget* row = parentWidget();
    // In a row 28 high the bottom strip starts at 28 - 8 = 20.
    setGeometry(0, edge_ == Qt::TopEdge ? 0 : row->height() - kHeight, row->width(), kHeight);
}

void FavoriteInsertStrip::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void FavoriteInsertStrip::paintEvent(QPaintEvent*)
{
    if (!targeted_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::sidebarAccent().resolve());
    // With a strip 8 high the line runs from 3 to 5, its ends rounded by half its thickness.
    painter.drawRoundedRect(QRectF(0, (height() - kLine) / 2, width(), kLine), kLine / 2, kLine / 2);
}

void FavoriteInsertStrip::dragEnterEvent(QDragEnterEvent* event)
{
    if (SidebarDrops::files(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void FavoriteInsertStrip::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void FavoriteInsertStrip::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    const QList<QUrl> urls = SidebarDrops::files(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // Inserting can make the section rearrange its rows, this strip's among them, so the highlight
    // is cleared before and no member is used after.
    app_.sidebar().insertFavorites(urls, index_);
    event->acceptProposedAction();
}

} // namespace tarnwick
