#pragma once

#include <QAbstractButton>

namespace tarnwick {

// A 40-point round play or pause button: the accent at 18 % as its disc
// and the "play.fill" or "pause.fill" glyph at 18 points in the accent.
// Main thread.
class RoundPlayButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 40;
    static constexpr double kGlyph = 18;

    explicit RoundPlayButton(QWidget* parent = nullptr);

    bool showsPause() const { return pause_; }
    void setShowsPause(bool pause);
    QString symbol() const;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool pause_ = false;
};

} // namespace tarnwick
