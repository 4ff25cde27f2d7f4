/*
 * Puts up windows that mark the recorded region and takes them down again. show() asks once
 * whether a compositor runs, then makes either one dimming view per screen or up to four outline
 * bands on the screens the region touches. Both kinds go into one list, which hide() and
 * windowNumbers() work from.
 */
#include "ui/recorder/RegionDimmer.h"

#include "ui/kit/RoundedWindow.h"
#include "ui/recorder/DimGeometry.h"
#include "ui/recorder/DimView.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarnwick {

namespace {

// The outline's width where bands draw it: a light and a dark line.
constexpr int bandWidth = 2;

} // namespace

RegionDimmer& RegionDimmer::shared()
{
    static RegionDimmer dimmer;
    return dimmer;
}

void RegionDimmer::show(const QRectF& region)
{
    hide();
    const bool blended = RoundedWindow::compositorRuns();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect frame = screen->geometry();
        const std::optional<QRectF> hole = DimGeometry::hole(region, QRectF(frame));
        if (blended) {
            auto* view = new DimView(hole);
            view->setScreen(screen);
            view->setGeometry(frame);
            windows_.emplace_back(view);
            continue;
        }
        if (!hole)
            continue;
        // The hole is in the screen's own coordinates: 100 on a screen that begins at 1920 is 2020
        // on the desktop. Rounding outward keeps a fractional region whole inside the rectangle.
        const QRect onDesktop = hole->translated(frame.topLeft()).toAlignedRect();
        const std::array<QRect, 4> bands = DimGeometry::outlineBands(onDesktop, bandWidth);
        // Matched to `bands` by index, so the order here must be the order outlineBands() returns.
        const OutlineBand::Side sides[] = {OutlineBand::Side::top, OutlineBand::Side::bottom, OutlineBand::Side::left,
                                           OutlineBand::Side::right};
        for (std::size_t side = 0; side < bands.size(); ++side) {
            // Kept to its screen: past the edge it would lie over the
            // region's part on the neighbouring screen.
            const QRect band = bands[side].intersected(frame);
            if (band.isEmpty())
                continue;
            auto* line = new OutlineBand(sides[side]);
            line->setScreen(screen);
            line->setGeometry(band);
            windows_.emplace_back(line);
        }
    }
    for (const QPointer<QWidget>& window : windows_)
        window->show();
}

void RegionDimmer::hide()
{
    for (const QPointer<QWidget>& window : windows_)
        if (window) {
            // Hidden at once, but deleted only from the event loop, so a window still handling an
            // event is not destroyed under it.
            window->hide();
            window->deleteLater();
        }
    windows_.clear();
}

QSet<WId> RegionDimmer::windowNumbers() const
{
    QSet<WId> numbers;
    for (const QPointer<QWidget>& window : windows_)
        if (window && window->windowHandle())
            numbers.insert(window->winId());
    return numbers;
}

} // namespace tarnwick
