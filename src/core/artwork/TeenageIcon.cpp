/*
 * Gives each picture its fixed rectangle on the illustration sheet, as plain numbers in sheet
 * units. The numbers describe one particular layout, so a redrawn sheet with moved pictures needs
 * them changed here.
 */
#include "core/artwork/TeenageIcon.h"

namespace tarnwick {

QRectF TeenageIcon::cell() const
{
    // Most cells lie on a grid of nine columns 58.12 apart from x 66.17 and
    // rows about 70.15 apart from y 516.78, each 40.08 square.
    constexpr double side = 40.08;
    // For example, keypad sits in column 6 and row 8, counted from zero: 66.17 + 6 × 58.12 =
    // 414.89 across, and 516.78 + 8 × 70.15 = 1077.98 down, held as 1077.97.
    switch (value_) {
    case battery: return {66.17, 516.78, side, side};
    case panelOrange: return {124.29, 516.78, side, side};
    case panelBlue: return {124.29, 727.23, side, side};
    case keyA: return {182.41, 516.78, side, side};
    case midi: return {298.65, 516.78, side, side};
    case usb: return {356.77, 516.78, side, side};
    case loop: return {473.01, 516.78, side, side};
    case copy: return {240.53, 586.93, side, side};
    case paste: return {298.65, 586.93, side, side};
    case floppy: return {356.77, 586.93, side, side};
    case piano: return {66.17, 657.08, side, side};
    case record: return {473.01, 657.08, side, side};
    case play: return {531.13, 657.08, side, side};
    case head: return {356.77, 727.23, side, side};
    case sun: return {531.13, 727.23, side, side};
    // Off the grid and wider than tall, so code using a cell must not assume it is square.
    case stereo: return {255.3, 838.0, 38.0, 26.0};
    case sample: return {124.29, 867.52, side, side};
    case stopwatch: return {182.41, 867.52, side, side};
    // Spans two rows: one row step of 70.15 plus a side of 40.08 is about 110.2.
    case ring: return {292.7, 867.5, 110.2, 110.2};
    case pads: return {465.81, 867.52, 110.63, 110.64};
    case scissors: return {124.29, 937.67, side, side};
    case umbrella: return {182.41, 937.67, side, side};
    case gramophone: return {240.53, 937.67, side, side};
    case hatch: return {66.17, 1007.82, side, side};
    case striped: return {182.41, 1007.82, side, side};
    case tube: return {240.53, 1007.82, side, side};
    case pad: return {298.65, 1007.82, side, side};
    case dotsBlue: return {414.89, 1007.82, side, side};
    case laptop: return {298.65, 1077.97, side, side};
    case clip: return {356.77, 1077.97, side, side};
    case keypad: return {414.89, 1077.97, side, side};
    }
    // Without a default in the switch, compilers can warn about a case that has no rectangle.
    // Arriving here is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace tarnwick
