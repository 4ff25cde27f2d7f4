/*
 * A small value type wraps an enumeration so that a picture can be passed, compared and switched
 * on like the plain enumerator, yet also carry its rectangle on the sheet. The table after the
 * class pairs each case with its text. The enumeration, the list of cases, the text table and the
 * switch behind the rectangle must be changed together.
 */
#pragma once

#include "platform/RawValues.h"

#include <QRectF>

#include <array>

namespace tarnwick {

// A picture of the hardware style's illustration sheet, named by the cell it
// occupies there. Raw values are the case names.
class TeenageIcon : public RawValueMembers<TeenageIcon> {
public:
    enum Value {
        battery, panelOrange, panelBlue, keyA, midi, usb, loop, copy, paste, floppy, piano,
        record, play, head, sun, stereo, sample, stopwatch, ring, pads, scissors, umbrella,
        gramophone, hatch, striped, tube, pad, dotsBlue, laptop, clip, keypad,
    };

    // The length is written out: one initialiser too many fails to compile, but one too few
    // silently fills the rest with the zero value, battery.
    static constexpr std::array<Value, 31> allCases{
        battery, panelOrange, panelBlue, keyA, midi, usb, loop, copy, paste, floppy, piano,
        record, play, head, sun, stereo, sample, stopwatch, ring, pads, scissors, umbrella,
        gramophone, hatch, striped, tube, pad, dotsBlue, laptop, clip, keypad,
    };

    // Implicit on purpose in both directions: an enumerator can be passed where an icon is
    // expected, and an icon can stand in a switch.
    constexpr TeenageIcon(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The icon's rectangle on the sheet, in the sheet's units (y down).
    QRectF cell() const;

private:
    Value value_;
};

// Comes after the class because the entries need its enumerators and its complete type.
template <>
struct RawValueTable<TeenageIcon> {
    // The texts are typed by hand, so renaming a case does not change its raw value until the
    // string here is changed too.
    static constexpr std::array<RawValue<TeenageIcon>, 31> entries{{
        {TeenageIcon::battery, "battery"},       {TeenageIcon::panelOrange, "panelOrange"},
        {TeenageIcon::panelBlue, "panelBlue"},   {TeenageIcon::keyA, "keyA"},
        {TeenageIcon::midi, "midi"},             {TeenageIcon::usb, "usb"},
        {TeenageIcon::loop, "loop"},             {TeenageIcon::copy, "copy"},
        {TeenageIcon::paste, "paste"},           {TeenageIcon::floppy, "floppy"},
        {TeenageIcon::piano, "piano"},           {TeenageIcon::record, "record"},
        {TeenageIcon::play, "play"},             {TeenageIcon::head, "head"},
        {TeenageIcon::sun, "sun"},               {TeenageIcon::stereo, "stereo"},
        {TeenageIcon::sample, "sample"},         {TeenageIcon::stopwatch, "stopwatch"},
        {TeenageIcon::ring, "ring"},             {TeenageIcon::pads, "pads"},
        {TeenageIcon::scissors, "scissors"},     {TeenageIcon::umbrella, "umbrella"},
        {TeenageIcon::gramophone, "gramophone"}, {TeenageIcon::hatch, "hatch"},
        {TeenageIcon::striped, "striped"},       {TeenageIcon::tube, "tube"},
        {TeenageIcon::pad, "pad"},               {TeenageIcon::dotsBlue, "dotsBlue"},
        {TeenageIcon::laptop, "laptop"},         {TeenageIcon::clip, "clip"},
        {TeenageIcon::keypad, "keypad"},
    }};
};

} // namespace tarnwick
