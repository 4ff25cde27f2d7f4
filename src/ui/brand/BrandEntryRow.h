#pragma once

#include <functional>

class QAbstractButton;
class QString;

namespace tarnwick {

class BrandGuardianState;
class SheetTextField;

// Ties an entry of the guide editor to one of the state's entry texts: the
// field shows the text as it is now and writes what is typed into it;
// Return in the field and a click on `add` run `action`, after which the
// field has the keyboard focus, so the next entry can be typed at once.
// Main thread.
void followEntry(SheetTextField& field, QAbstractButton& add, BrandGuardianState& state,
                 const QString& (BrandGuardianState::*text)() const,
                 void (BrandGuardianState::*setText)(const QString&), void (BrandGuardianState::*changed)(),
                 std::function<void()> action);

} // namespace tarnwick
