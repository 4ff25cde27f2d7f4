#pragma once

#include <QWidget>

namespace tarnwick {

class SequencePlayer;

// The strip over the transport row: one slot per frame, a mark along the
// bottom under every decoded frame, the in/out range outlined and the
// playhead on the middle of its slot. A click jumps to the frame under the
// pointer and a drag scrubs; beyond either end the first or last frame.
// Main thread.
class Timeline : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 22;

    explicit Timeline(SequencePlayer& player, QWidget* parent = nullptr);

    // The strip's width per frame (the whole strip for no frames).
    double frameWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void scrub(double x);

    SequencePlayer& player_;
};

} // namespace tarnwick
