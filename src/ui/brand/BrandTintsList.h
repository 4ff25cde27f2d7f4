#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QWidget>

namespace tarnwick {

class BrandColourRow;
class ThemeText;

// The card's group of tints and special colours: compact colour rows
// that cannot be removed, flowing left to right 6 points apart and onto
// further rows when the card is narrow, 4 points below the top. Passive.
// Main thread.
class BrandTintsList : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 6;

    explicit BrandTintsList(const QList<BrandGuide::Color>& colors, QWidget* parent = nullptr);

    const QList<BrandColourRow*>& rows() const { return rows_; }

    // The group's label: "3 tints and special colours — on palette, not for
    // leading", content font 13, dim.
    static ThemeText* label(const QList<BrandGuide::Color>& colors);

private:
    QList<BrandColourRow*> rows_;
};

} // namespace tarnwick
