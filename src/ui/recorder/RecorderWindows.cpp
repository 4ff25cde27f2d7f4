/*
 * Carries out the recording sequence's window requests by passing them to the shared bar,
 * selector, picker, dimmer, panel and bubble. It turns their results into the types the sequence
 * uses, such as 32-bit window numbers and areas in desktop coordinates. The only state that
 * changes here is the kept spot of the camera bubble: captureBegins() may set it, bubbleSpot()
 * falls back on it, and showBubble() and hideBubble() clear it.
 */
#include "ui/recorder/RecorderWindows.h"

#include "ui/recorder/CameraBubble.h"
#include "ui/recorder/CameraBubbleView.h"
#include "ui/recorder/RecordBar.h"
#include "ui/recorder/RecorderPanel.h"
#include "ui/recorder/RecorderPanelView.h"
#include "ui/recorder/RegionDimmer.h"
#include "ui/recorder/RegionSelector.h"
#include "ui/recorder/WindowPicker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tarnwick {

RecorderWindows::RecorderWindows(RecordingOptions& options, CaptureDevices devices)
    : options_(options), devices_(std::move(devices))
{
}

void RecorderWindows::showBar(RecordMode mode, std::function<void(RecordMode)> start)
{
    RecordBar::shared().show(mode, options_, devices_, std::move(start));
}

bool RecorderWindows::isSelecting() const { return RegionSelector::shared().isSelecting(); }

bool RecorderWindows::isPicking() const { return WindowPicker::shared().isPicking(); }

void RecorderWindows::selectRegion(std::function<void(const std::optional<QRectF>&)> done)
{
    RegionSelector::shared().begin(std::move(done));
}

void RecorderWindows::pickWindow(std::function<void(const std::optional<RecorderArea>&)> done)
{
    // The picker's own type stays in here: a picked window becomes a RecorderArea, and ending
    // without one is passed on as nullopt, so `done` hears of both.
    WindowPicker::shared().begin([done = std::move(done)](const std::optional<WindowPicker::Picked>& picked) {
        if (picked)
            done(RecorderArea::ofWindow(picked->id, QRectF(picked->frame), picked->title));
        else
            done(std::nullopt);
    });
}

QSet<quint32> RecorderWindows::showDimmer(const QRectF& region)
{
    RegionDimmer::shared().show(region);
    QSet<quint32> numbers;
    // WId is as wide as a pointer, but X11 window ids fit in 32 bits, so nothing is lost.
    for (const WId number : RegionDimmer::shared().windowNumbers())
        numbers.insert(quint32(number));
    return numbers;
}

void RecorderWindows::hideDimmer() { RegionDimmer::shared().hide(); }

std::optional<quint32> RecorderWindows::showPanel(ScreenRecorder& recorder, const RecorderArea& area,
                                                  const std::optional<QRectF>& rect, std::shared_ptr<Clock> clock)
{
    RecorderPanelView* panel = RecorderPanel::shared().show(recorder, area, rect, std::move(clock));
    if (!panel)
        return std::nullopt;
    // winId() makes the native window if there is none yet.
    return quint32(panel->winId());
}

void RecorderWindows::closePanel() { RecorderPanel::shared().close(); }

std::optional<quint32> RecorderWindows::showBubble(const QRectF& area)
{
    // A spot kept from an earlier recording must not be reported for this bubble.
    keptSpot_.reset();
    CameraBubble::shared().show(area);
    if (CameraBubbleView* panel = CameraBubble::shared().panel())
        return quint32(panel->winId());
    return std::nullopt;
}

void RecorderWindows::attachCamera(QVideoSink& sink) { CameraBubble::shared().attach(&sink, true); }

std::optional<QRectF> RecorderWindows::bubbleSpot() const
{
    // The live bubble's spot goes first; the kept one counts only when there is none.
    if (const std::optional<QRect> spot = CameraBubble::shared().spotFrame())
        return QRectF(*spot);
    if (keptSpot_)
        return QRectF(*keptSpot_);
    return std::nullopt;
}

void RecorderWindows::hideBubble()
{
    CameraBubble::shared().hide();
    keptSpot_.reset();
}

void RecorderWindows::captureBegins(const QRectF& area)
{
    CameraBubble& bubble = CameraBubble::shared();
    if (!bubble.panel() || bubble.moveOutside(area))
        return;
    // Read before hiding, while the bubble still has a spot to give. The bubble is then hidden
    // directly, because hideBubble() would clear the spot just kept.
    keptSpot_ = bubble.spotFrame();
    bubble.hide();
}

std::optional<QRectF> RecorderWindows::pointerScreen() const
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt() finds nothing when the pointer is in a gap between screens of unequal size.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return QRectF(screen->geometry());
}

} // namespace tarnwick
