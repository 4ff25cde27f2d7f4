#pragma once

#include "capture/recorder/CaptureDevices.h"
#include "capture/recorder/RecordingOptions.h"
#include "state/recording/RecordMode.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <map>

namespace tarnwick {

class MenuModel;
class RecordBarTile;
class ThemedMenuButton;

// The record bar's window, 700 × 76 and borderless, its row centred: the
// three mode tiles, the Sound, Mic, Camera and Cursor toggles (a device
// menu right of Mic and of Camera while it is on and two devices or more
// are listed), Record and close. The toggles and menus write the shared
// recording settings at once; only the mode goes on to `start`. Return
// starts and Escape closes while it has the keyboard.
//
// The device lists are read once, when it is made. Corners 14 (instrument
// style), 8 (teenage) or 10. Main thread.
class RecordBarView : public QWidget {
    Q_OBJECT
public:
    enum class Device { microphone, camera };

    RecordBarView(RecordMode mode, RecordingOptions& options, const CaptureDevices& devices,
                  std::function<void(RecordMode)> start, std::function<void()> close);

    RecordMode mode() const { return mode_; }
    void setMode(RecordMode mode);

    RecordBarTile* modeTile(RecordMode mode) const { return modes_.at(mode); }
    RecordBarTile* toggle(RecordingOptions::Flag option) const { return toggles_.at(option); }
    // The device's menu button; hidden while the menu is not offered.
    ThemedMenuButton* deviceMenu(Device device) const { return device == Device::microphone ? micMenu_ : camMenu_; }
    QWidget* recordButton() const { return record_; }
    QWidget* closeButton() const { return closeButton_; }
    // What the device's menu lists when it opens.
    void buildDeviceMenu(Device device, MenuModel& menu);

    // The bar's corner radius in the current theme's style.
    static double cornerRadius();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RecordBarTile* addToggle(RecordingOptions::Flag option, const QString& title, const QString& on,
                             const QString& off, const QString& help);
    void follow();

    RecordMode mode_;
    RecordingOptions& options_;
    QList<CaptureDevices::Device> mics_;
    QList<CaptureDevices::Device> cams_;
    std::function<void(RecordMode)> start_;
    std::function<void()> close_;
    std::map<RecordMode::Value, RecordBarTile*> modes_;
    std::map<RecordingOptions::Flag, RecordBarTile*> toggles_;
    ThemedMenuButton* micMenu_ = nullptr;
    ThemedMenuButton* camMenu_ = nullptr;
    QWidget* record_ = nullptr;
    QWidget* closeButton_ = nullptr;
};

} // namespace tarnwick
