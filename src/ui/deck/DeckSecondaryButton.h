#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <functional>

namespace tarnwick {

// A quieter button for a tool's side actions: its localised title in the
// content font 12 with the theme's letter spacing, padded 16 at the sides
// and 10 above and below, on a rounded rectangle of radius 12 filled with
// the text colour at 7 % on a card (`onCard`), else the glass white on
// glass themes or the elevated colour. Disabled (setEnabled), it is drawn
// at 60 % opacity. Main thread.
class DeckSecondaryButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kDisabledOpacity = 0.6;

    DeckSecondaryButton(const QString& title, bool onCard, std::function<void()> action, QWidget* parent = nullptr);

    QFont labelFont() const;
    QColor fill() const;
    double opacity() const { return isEnabled() ? 1.0 : kDisabledOpacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool onCard_;
};

} // namespace tarnwick
