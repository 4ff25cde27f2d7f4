#pragma once

#include "core/theme/ThemeSpec.h"

#include <QAbstractButton>

namespace tarnwick {

class SignatureDots;
class ThemeStore;

// One theme in the settings window's grid, a button without chrome of its
// own: the theme's name (content font 13, semibold when it is the current
// theme, medium otherwise) with a check mark in the accent when current,
// its font family (content font 10, dim) and its signature dots, padded 8
// on the pane colour; a 1.5-point accent border when current, else a
// 1-point stroke. Drawn in the current theme's fonts, colours and control
// radius; only the texts and the dots are the shown theme's. A click
// selects the theme in the store. Main thread.
class ThemeCard : public QAbstractButton {
    Q_OBJECT
public:
    ThemeCard(const ThemeSpec& theme, ThemeStore& store, QWidget* parent = nullptr);

    const ThemeSpec& theme() const { return theme_; }
    bool isCurrent() const;
    // The border drawn now: its width and colour.
    double borderWidth() const;
    QColor borderColour() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDots();
    QFont nameFont() const;
    QFont familyFont() const;

    ThemeSpec theme_;
    ThemeStore& store_;
    SignatureDots* dots_;
};

} // namespace tarnwick
