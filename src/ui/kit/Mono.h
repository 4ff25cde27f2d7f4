#pragma once

#include "ui/kit/ThemeText.h"

#include <QColor>

#include <optional>

namespace tarnwick {

// A one-line caption in the monospaced system font: 11 points, regular,
// with a fixed letter spacing of 2.2 (not the theme's), in `ink` or else
// the theme's dim text colour; it shrinks to 70 % before it is cut at the
// end. The text is localised. Main thread.
class Mono : public ThemeText {
    Q_OBJECT
public:
    static constexpr double kSize = 11;
    static constexpr double kLetterSpacing = 2.2;
    static constexpr double kLeastScale = 0.7;

    explicit Mono(const QString& text, std::optional<QColor> ink = std::nullopt, QWidget* parent = nullptr);

    // The caption's font at `scale` of its size, for views that draw it.
    static QFont captionFont(double scale = 1.0);
};

} // namespace tarnwick
