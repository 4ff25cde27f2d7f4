#pragma once

#include <QString>

namespace tarnwick {

// Seconds still to go as a running job's remaining-time text: "under a
// minute left" below 60, "about N min left" with the whole minutes below
// an hour, else "about 1.5 h left" (hours with one decimal, rounded).
// Localised. Pure.
QString timeLeftPhrase(double seconds);

} // namespace tarnwick
