#pragma once

#include "capture/recorder/CaptureDevices.h"

#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tarnwick {

class RecordingOptions;
class SegmentedChoice;
class SettingsRow;
class SheetButton;
class ThemedPicker;

// The Screen Recording page: format and frame rate, where recordings go,
// sound and camera with their devices, the recording controls and Studio.
// Every control reads and writes the shared recording options at once; the
// page follows their changes (the folder and device rows come and go).
// The device lists are asked for whenever the rows are built. Main thread.
class RecordingPage : public QWidget {
    Q_OBJECT
public:
    // The folder the user picks, starting in `start`, over the window; none
    // when cancelled.
    using ChooseFolder = std::function<QCoro::Task<std::optional<QUrl>>(const QUrl& start, QWidget* over)>;

    RecordingPage(RecordingOptions& options, CaptureDevices devices, ChooseFolder choose, QWidget* parent = nullptr);

    // The desktop's window-modal folder chooser.
    static ChooseFolder folderDialog();

    ThemedPicker& formatPicker() const { return *format_; }
    SegmentedChoice& frameRate() const { return *frameRate_; }
    ThemedPicker& folderPicker() const { return *destination_; }
    // Shown only while the destination is "Other folder".
    SettingsRow& customFolderRow() const { return *customRow_; }
    SheetButton& chooseButton() const { return *choose_; }
    // Shown only while the microphone or the camera is on.
    SettingsRow& micDeviceRow() const { return *micRow_; }
    SettingsRow& cameraDeviceRow() const { return *cameraRow_; }
    ThemedPicker* micPicker() const { return micPicker_; }
    ThemedPicker* cameraPicker() const { return cameraPicker_; }

    QCoro::Task<> chooseFolder();

private:
    QWidget* videoGroup();
    QWidget* saveGroup();
    QWidget* soundGroup();
    QWidget* whileGroup();
    QWidget* studioGroup();
    ThemedPicker* devicePicker(const QList<CaptureDevices::Device>& devices, bool microphone);
    void refresh();

    RecordingOptions& options_;
    CaptureDevices devices_;
    ChooseFolder chooseFolder_;
    ThemedPicker* format_ = nullptr;
    SettingsRow* formatRow_ = nullptr;
    SegmentedChoice* frameRate_ = nullptr;
    ThemedPicker* destination_ = nullptr;
    SettingsRow* folderRow_ = nullptr;
    SettingsRow* customRow_ = nullptr;
    SheetButton* choose_ = nullptr;
    SettingsRow* micRow_ = nullptr;
    SettingsRow* cameraRow_ = nullptr;
    ThemedPicker* micPicker_ = nullptr;
    ThemedPicker* cameraPicker_ = nullptr;
};

} // namespace tarnwick
