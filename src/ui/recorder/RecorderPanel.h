#pragma once

#include "capture/recorder/RecorderArea.h"
#include "ui/recorder/RecorderPanelView.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

namespace tarnwick {

class Clock;
class ScreenRecorder;

// The one recorder panel, from the start of a recording's countdown until
// it is saved (RecorderPanelView). `show` while a panel is open leaves it
// as it is, following the recorder it was made for; `close` takes it down.
// It is placed by RecorderPanelPlacement for the area's rectangle. Main
// thread only.
class RecorderPanel {
public:
    static RecorderPanel& shared();

    // The panel's window.
    RecorderPanelView* show(ScreenRecorder& recorder, const RecorderArea& area, const std::optional<QRectF>& rect,
                            std::shared_ptr<Clock> clock);
    void close();
    RecorderPanelView* panel() const { return panel_; }

private:
    RecorderPanel() = default;

    QPointer<RecorderPanelView> panel_;
};

} // namespace tarnwick
