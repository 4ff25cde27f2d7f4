#pragma once

#include <QObject>
#include <QSize>
#include <QString>

namespace tarnwick {

// What the video peek is doing, as its status overlay shows it.
struct PeekPhase {
    enum class Kind { preparing, needsFFmpeg, failed, loading, playing };

    Kind kind = Kind::loading;
    double fraction = 0;  // preparing: 0…1 of the preview made
    QString text;         // needsFFmpeg: the extension in capitals; failed: the message

    static PeekPhase preparing(double fraction) { return {Kind::preparing, fraction, {}}; }
    static PeekPhase needsFFmpeg(const QString& extension) { return {Kind::needsFFmpeg, 0, extension}; }
    static PeekPhase failed(const QString& message) { return {Kind::failed, 0, message}; }
    static PeekPhase loading() { return {}; }
    static PeekPhase playing() { return {Kind::playing, 0, {}}; }

    bool operator==(const PeekPhase&) const = default;
};

// The phase the overlay shows; setting an equal one announces nothing.
// Main thread.
class PeekStatusModel : public QObject {
    Q_OBJECT
public:
    const PeekPhase& phase() const { return phase_; }
    void setPhase(const PeekPhase& phase);

Q_SIGNALS:
    void phaseChanged();

private:
    PeekPhase phase_;
};

// The panel's content size for a video of `video` pixels on a free screen
// area of `screen`: the video scaled to at most 0.7 of the area each way
// (never enlarged), rounded, and at least 480 × 270.
QSize peekContentSize(QSize video, QSize screen);

} // namespace tarnwick
