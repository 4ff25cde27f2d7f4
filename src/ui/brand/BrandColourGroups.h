#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>

// Which of a guide's colours the card shows in which group. Roles are
// compared exactly, case included: "Primary" is no primary colour. Any
// thread.
namespace tarnwick::BrandColourGroups {

// Whether the card shows the colours by role: some colour is exactly
// "secondary" or "text", or else the guide has a typography list at all,
// even an empty one (a guide read by the model has one, and its colours
// then stand in roles even when none was named).
bool hasColorRoles(const BrandGuide& guide);

// The colours of the swatches form: every colour but the secondary ones,
// colours without a role included, in the guide's order.
QList<BrandGuide::Color> swatchColours(const BrandGuide& guide);

// The tints group: colours without a role, or of the role "tint" or
// "other", in the guide's order.
QList<BrandGuide::Color> tints(const BrandGuide& guide);

} // namespace tarnwick::BrandColourGroups
