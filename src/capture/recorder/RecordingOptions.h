#pragma once

#include "capture/recorder/RecordingFormat.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class Defaults;

// The user's screen-recording settings, shared by the settings page and
// the recording controls.
//
// Contract:
// - Made over a settings store, it reads every key once and never writes
//   while reading: an unknown format reads as mp4H264, a frame rate other
//   than 15, 24, 30 or 60 as 30, an unknown destination as currentFolder,
//   a flag that is neither a Boolean nor the number 0 or 1 as its default.
// - Each setter writes its key at once, also when the value is the same;
//   `changed` is announced only when the value differs. An absent folder or
//   device removes its key.
// Main thread.
class RecordingOptions : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 4> kFrameRates{15, 24, 30, 60};

    static RecordingOptions& shared();
    explicit RecordingOptions(Defaults& defaults, QObject* parent = nullptr);

    RecordingFormat format() const { return format_; }
    void setFormat(RecordingFormat format);
    int frameRate() const { return frameRate_; }
    void setFrameRate(int rate);
    RecordingDestination destination() const { return destination_; }
    void setDestination(RecordingDestination destination);
    const std::optional<QUrl>& customFolder() const { return customFolder_; }
    void setCustomFolder(const std::optional<QUrl>& folder);
    const std::optional<QString>& micDevice() const { return micDevice_; }
    void setMicDevice(const std::optional<QString>& device);
    const std::optional<QString>& cameraDevice() const { return cameraDevice_; }
    void setCameraDevice(const std::optional<QString>& device);

    enum class Flag { dimOutside, cursorSeparate, openStudio, systemAudio, microphone, camera, showBar };
    bool flag(Flag flag) const;
    void setFlag(Flag flag, bool on);

    // The folder a recording is saved in, given the active pane's plain
    // local folder (none in search results, archives and on servers): the
    // destination's folder when it is usable, else the Movies folder (the
    // home folder when the desktop names none). Reads the disk.
    QUrl folder(const std::optional<QUrl>& activeFolder) const;
    // The same for the destination and custom folder given, so that a
    // caller can copy them on the main thread and look at the disk on
    // another. Any thread.
    static QUrl folder(RecordingDestination destination, const std::optional<QUrl>& customFolder,
                       const std::optional<QUrl>& activeFolder);
    // Exists, is a folder, and this user may write in it.
    static bool isUsableFolder(const QUrl& url);

Q_SIGNALS:
    void changed();

private:
    Defaults& defaults_;
    RecordingFormat format_ = RecordingFormat::mp4H264;
    int frameRate_ = 30;
    RecordingDestination destination_ = RecordingDestination::currentFolder;
    std::optional<QUrl> customFolder_;
    std::optional<QString> micDevice_;
    std::optional<QString> cameraDevice_;
    std::array<bool, 7> flags_{};
};

} // namespace tarnwick
