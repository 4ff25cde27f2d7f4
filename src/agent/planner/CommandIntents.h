#pragma once

#include <QString>

#include <optional>

// Small tests on a command's text that the plan check shares. Case matters:
// callers pass lower-cased text where the words are lower-case.
namespace tarnwick::Agent {

// The command asks to select files and not to show or find them.
bool asksToSelectOnly(const QString& text);

// The command asks what pictures show.
bool asksToDescribe(const QString& text);

// The word after the first brand-guide or profile word of the text ("Nike"
// in "проверь по брендбуку Nike", "Acme" in "brand guide of Acme"); none
// when the text names no brand guide.
std::optional<QString> brandName(const QString& text);

} // namespace tarnwick::Agent
