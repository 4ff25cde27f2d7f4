#pragma once

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace tarnwick {

class GlyphImage;
class LevelMeter;
class VoiceRecorder;

// The icon before the assistant's title: a symbol in one colour, a small
// spinner, or the listening microphone that pulses, followed 4 points on by
// the level meter of the recorder that listens, when the program's own
// recorder does. The spinner turns and
// the microphone pulses through one animation that stands still while the
// desktop asks for reduced motion. Main thread.
class PhaseIcon : public QWidget {
    Q_OBJECT
public:
    enum class Look { symbol, spinner, listening };

    static constexpr double kSize = 13;

    explicit PhaseIcon(QWidget* parent = nullptr);

    void showSymbol(const QString& symbol, const QColor& ink);
    void showSpinner();
    // The microphone, with the meter of `recorder` when one is given.
    void showListening(const VoiceRecorder* recorder);

    Look look() const { return look_; }
    // The symbol shown (also the microphone's); empty for the spinner.
    QString symbol() const;
    std::optional<QColor> ink() const;
    bool isAnimating() const { return motion_.state() == QAbstractAnimation::Running; }
    // The meter; none unless the own recorder listens.
    LevelMeter* meter() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void animate(bool on);
    void showMeter(const VoiceRecorder* recorder);

    Look look_ = Look::symbol;
    GlyphImage* glyph_;
    LevelMeter* meter_;
    QMetaObject::Connection levelWatch_;
    QVariantAnimation motion_;
};

} // namespace tarnwick
