#pragma once

#include "capture/recorder/CaptureDevices.h"
#include "state/recording/RecordMode.h"
#include "ui/recorder/RecordBarView.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace tarnwick {

class RecordingOptions;

// The one record bar, shown before a recording while the settings ask for
// it. X11 has no panel that takes keys without activating its program, so
// the bar activates itself (Return and Escape reach it) and gives the
// keyboard back to the window that had it when it closes.
//
// Contract:
// - `show` makes the bar 60 above the bottom of the usable area of the
//   screen under the pointer (else the primary screen), centred, with the
//   mode chosen and the device lists read then. While the bar is open it
//   only switches its mode (through `modeRequested`, with the mode's raw
//   value) and comes forward: position, settings and lists stay.
// - Record and Return close the bar first and then call `start` with the
//   chosen mode; the close button and Escape only close it.
// Main thread only.
class RecordBar : public QObject {
    Q_OBJECT
public:
    static RecordBar& shared();

    void show(RecordMode mode, RecordingOptions& options, const CaptureDevices& devices,
              std::function<void(RecordMode)> start);
    void close();
    RecordBarView* window() const { return window_; }

Q_SIGNALS:
    void modeRequested(const QString& mode);

private:
    RecordBar() = default;

    QPointer<RecordBarView> window_;
    QPointer<QWidget> returnTo_;
};

} // namespace tarnwick
