/*
 * Builds the widgets for typing a new colour and setting the tolerance, and ties them to the
 * shared state, which the callbacks hold by reference. The struct carries plain pointers, so
 * copying it copies no widget; the pieces get a parent once they are put into a layout.
 */
#include "ui/brand/BrandColourEntry.h"

#include "platform/text/Localization.h"
#include "ui/brand/BrandEntryRow.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeSlider.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandColourEntry BrandColourEntry::make(BrandGuardianState& state)
{
    BrandColourEntry entry;
    entry.field = new SheetTextField(localized(u"#F40009 · C0 M100 Y100 K0 · PANTONE 485 C"_s), true);
    // The whole prompt shows: it is the only word on what the field takes.
    entry.field->setFixedWidth(std::max(kFieldWidth, entry.field->promptWidth()));
    entry.add = new SheetButton(localized(u"Add"_s), SheetButtonStyle::Weight::normal);
    followEntry(*entry.field, *entry.add, state, &BrandGuardianState::newColor, &BrandGuardianState::setNewColor,
                &BrandGuardianState::newColorChanged, [&state] { state.addColor(); });

    // The slider reads the tolerance from the guide and writes it through the state, so no second
    // copy is kept here.
    entry.tolerance = new ThemeSlider({.get = [&state] { return state.guide().colorTolerance; },
                                       .set = [&state](double value) { state.setColorTolerance(value); }},
                                      kLeastTolerance, kMostTolerance, 1.0);
    entry.tolerance->setFixedWidth(kSliderWidth);
    entry.tolerance->setToolTip(localized(u"ΔE tolerance"_s));
    // The slider is the connection's context, so the connection ends with it. Its pointer is
    // captured by value because entry is a local of this function.
    QObject::connect(&state, &BrandGuardianState::guideChanged, entry.tolerance,
                     [slider = entry.tolerance] { slider->update(); });
    return entry;
}

QList<QWidget*> BrandColourEntry::pieces() const { return {field, add, tolerance}; }

} // namespace tarnwick
