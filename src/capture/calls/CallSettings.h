#pragma once

#include <QUrl>

namespace tarnwick {

class Defaults;

// The call recorder's settings: which sources are recorded ("callMic",
// "callSystem", both on unless set off) and where calls are saved
// ("callFolder", else "Call Notes" in the Documents folder).
namespace CallSettings {

bool recordsMic(const Defaults& defaults);
bool recordsSystem(const Defaults& defaults);
QUrl folder(const Defaults& defaults);

} // namespace CallSettings
} // namespace tarnwick
