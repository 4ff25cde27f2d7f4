#pragma once

#include "checks/brand/BrandPreview.h"

#include <QWidget>

#include <optional>

namespace tarnwick {

class ThemeText;

// One colour spot of the brand preview as a row: a 40-point swatch of its
// colour, its label (monospaced 13, medium) over what the guide calls it
// (the match's name and role word, "neutral", or "not in the brand book"),
// and a tick in the accent when it is on brand, else a cross in the
// theme's danger colour. Passive: no hover, no selection. Main thread.
class BrandSpotRow : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSwatchSide = 40;
    static constexpr double kVerdictSide = 22;

    explicit BrandSpotRow(BrandPreview::Spot spot, QWidget* parent = nullptr);

    const BrandPreview::Spot& spot() const { return spot_; }
    ThemeText& label() const { return *label_; }
    // The second line; none for a match without a name or a role word.
    ThemeText* detail() const { return detail_; }
    // "checkmark.circle.fill" or "xmark.circle.fill".
    QString verdictSymbol() const;
    QColor verdictInk() const;

    // The second line's text and whether it is the primary colour's
    // emphasised one; none when there is no second line.
    struct Detail {
        QString text;
        enum class Kind { offBrand, neutral, primary, match } kind = Kind::match;
    };
    static std::optional<Detail> detailOf(const BrandPreview::Spot& spot);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF swatchRect() const;
    QRectF verdictRect() const;

    BrandPreview::Spot spot_;
    ThemeText* label_;
    ThemeText* detail_ = nullptr;
};

} // namespace tarnwick
