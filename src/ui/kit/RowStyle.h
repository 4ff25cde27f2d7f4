#pragma once

#include "core/theme/ListScale.h"

#include <QColor>

// The sizes and the selection glow rows are drawn with.
namespace tarnwick {

// The height of one line of a list cell and its vertical padding: the line
// is max(icon, 1.3 × font) to the nearest point plus a positive spacing; a
// negative spacing pads each edge by half of it (never below −8), so rows
// overlap.
struct ListCellSize {
    double height = 0;
    double padding = 0;

    static ListCellSize of(const ListScale& scale);
};

// The glow around a selected thumbnail or icon, in the current theme.
namespace SelectionHalo {

// White when the accent's luminance is below 0.07, else black.
QColor color();
// 1 when the accent's luminance is below 0.07; else 0.5 in the classic,
// bauhaus and teenage styles and 1 in the others.
double strength();
// The strength to draw with: none unless `on`, and none on a flat theme.
double strength(bool on);

} // namespace SelectionHalo

} // namespace tarnwick
