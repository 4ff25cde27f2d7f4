#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace tarnwick {

// One swatch of the editor's palette: an 18-point circle of the colour, or
// for no colour the "nosign" symbol, ringed inside its edge in the theme's
// text colour 2 points wide while it is the current choice, else in the
// stroke colour 1 point wide. No colour has the help tip "None".
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 18;

    ColorSwatch(std::optional<std::uint32_t> color, std::function<bool()> chosen, QWidget* parent = nullptr);

    const std::optional<std::uint32_t>& color() const { return color_; }
    bool ringed() const { return chosen_(); }
    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::uint32_t> color_;
    std::function<bool()> chosen_;
};

// A wrapping row (6 points apart) of the eight palette colours, after the
// "None" swatch when it is allowed. The current colour (read anew at each
// `refresh`) rings its swatch; one outside the palette rings none, not even
// "None". A press hands its colour (none for "None") to `pick`.
// Main thread.
class ColorSwatches : public QWidget {
    Q_OBJECT
public:
    using Color = std::optional<std::uint32_t>;

    // 0xRRGGBB, the marks' and the layers' palette, in its order.
    static constexpr std::array<std::uint32_t, 8> kPalette{0xDE4A37, 0xF0912C, 0xEBC64A, 0x4C9A5A,
                                                           0x3A698A, 0xB9B9BE, 0xFFFFFF, 0x101014};

    ColorSwatches(bool allowNone, std::function<Color()> current, std::function<void(Color)> pick,
                  QWidget* parent = nullptr);

    // In order, "None" first when allowed.
    const QList<ColorSwatch*>& swatches() const { return swatches_; }
    // Rings the current colour again after a change made elsewhere.
    void refresh();

private:
    QList<ColorSwatch*> swatches_;
};

} // namespace tarnwick
