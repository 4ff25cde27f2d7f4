/*
 * A fixed-size drop zone that paints nothing until files are over it, and hands its stored index
 * to the base class for the insertion.
 */
#include "ui/chrome/LauncherInsertStrip.h"

#include "core/theme/ThemeRoles.h"

#include <QPainter>

namespace tarnwick {
namespace {

constexpr double kLine = 2;

} // namespace

LauncherInsertStrip::LauncherInsertStrip(AppState& app, qsizetype index, QWidget* parent)
    : LauncherDropZone(app, parent), index_(index)
{
    setFixedSize(kWidth, kHeight);
}

void LauncherInsertStrip::paintEvent(QPaintEvent*)
{
    if (!isTargeted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    // The line starts at (6 - 2) / 2 = 2, and corners of half its width round its ends.
    painter.drawRoundedRect(QRectF((width() - kLine) / 2, 0, kLine, height()), kLine / 2, kLine / 2);
}

} // namespace tarnwick
