#include "ui/chrome/LauncherInsertStrip.h"

#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "ui/sidebar/SidebarDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>

namespace tarnwick {
namespace {

constexpr double kLine = 2;

} // namespace

LauncherInsertStrip::LauncherInsertStrip(AppState& app, qsizetype index, QWidget* parent)
    : QWidget(parent), app_(app), index_(index)
{
    setFixedSize(kWidth, kHeight);
    setAcceptDrops(true);
}

void LauncherInsertStrip::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void LauncherInsertStrip::paintEvent(QPaintEvent*)
{
    if (!targeted_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    painter.drawRoundedRect(QRectF((width() - kLine) / 2, 0, kLine, height()), kLine / 2, kLine / 2);
}

void LauncherInsertStrip::dragEnterEvent(QDragEnterEvent* event)
{
    if (SidebarDrops::files(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void LauncherInsertStrip::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void LauncherInsertStrip::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    const QList<QUrl> urls = SidebarDrops::files(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The launcher lays its row out again, this strip included.
    app_.addLauncherItems(urls, index_);
}

} // namespace tarnwick
