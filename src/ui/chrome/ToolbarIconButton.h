#pragma once

#include "ui/kit/EasedValue.h"

#include <QAbstractButton>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace tarnwick {

// A square icon control of the toolbars and bars: a 16-point glyph of the
// program's icon set in a 32 × 28 hit area that runs its action on click,
// with a hover highlight in the accent tint, an accent tile for the
// switched-on state (the hardware style shows an accent dot instead), a
// disabled look and a dimmed one.
//
// Contract:
// - A disabled button takes no clicks and never highlights; its glyph is
//   the dim text colour at 35 % inside a layer at 30 %. A dimmed one still
//   runs and highlights; only its glyph fades to 30 %.
// - Hover changes ease over 0.12 s, on changes over `stateMotion` (none:
//   at once); both switch at once while the desktop asks for less motion.
// - The tool tip and accessible name are the localised help; an empty help
//   stays empty. Theme changes restyle it at once. Main thread.
class ToolbarIconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 28;

    ToolbarIconButton(const QString& symbol, const QString& help, std::function<void()> action,
                      QWidget* parent = nullptr);

    void setHelp(const QString& help);
    void setSymbol(const QString& symbol);
    // A short text drawn in the glyph's place and ink ("&" in a font's
    // own face), asked at every paint; none draws the symbol again.
    void setGlyphText(const QString& text, std::function<QFont()> font);
    bool isOn() const { return on_; }
    void setOn(bool on);
    void setDimmed(bool dimmed);
    // The motion of on changes; none switches at once.
    void setStateMotion(std::optional<std::chrono::milliseconds> motion) { stateMotion_ = motion; }

    bool isHovered() const { return hovered_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    QString symbol_;
    QString glyphText_;
    std::function<QFont()> glyphFont_;
    QString help_;
    bool on_ = false;
    bool dimmed_ = false;
    bool hovered_ = false;
    std::optional<std::chrono::milliseconds> stateMotion_;
    EasedValue hover_;
    EasedValue onLook_;
};

} // namespace tarnwick
