#pragma once

#include "core/theme/ThemeColor.h"

#include <initializer_list>

namespace tarnwick::Theme {

// Colour a over colour b by an amount 0...1, channel by channel:
// b + amount * (a - b), to the nearest integer with halves away from zero.
// Amount 0 gives b, 1 gives a.
ThemeColor mix(ThemeColor a, ThemeColor over, double amount);

// Relative luminance 0...1 of the linearised sRGB channels (0.2126 R +
// 0.7152 G + 0.0722 B); not the boost's luma, which works on stored values.
double luminance(ThemeColor color);

// The colour with its saturation scaled by a factor clamped to 0...1: the
// brightest channel stays, the others move towards it; factor 1 exactly
// returns the colour untouched, black stays black.
ThemeColor scaleSaturation(ThemeColor color, double factor);

// The contrast of two colours as the accessibility guidelines count it:
// the lighter luminance plus 0.05 over the darker plus 0.05, 1 to 21.
double contrastRatio(ThemeColor a, ThemeColor b);

// The ink moved toward `toward` by the least amount, in steps of 1/64, that
// gives it a contrast of at least `ratio` with every ground; the ink itself
// when it already has, `toward` when not even that reaches it.
ThemeColor legibleOver(ThemeColor ink, std::initializer_list<ThemeColor> grounds, ThemeColor toward, double ratio);

// The text colour with the higher contrast on a background: dark 0x14161C
// when its ratio is at least white's, else white 0xFFFFFF.
ThemeColor textOnRGB(ThemeColor background);

inline constexpr ThemeColor darkText = 0x14161C;
inline constexpr ThemeColor white = 0xFFFFFF;
inline constexpr ThemeColor black = 0x000000;

} // namespace tarnwick::Theme
