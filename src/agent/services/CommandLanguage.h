#pragma once

#include <QString>

namespace tarnwick::Agent {

// The language the agent's fixed sentences answer a command in.
enum class CommandLanguage { russian, czech, english };

// Russian when the command has a Cyrillic letter (that test comes first, so
// Russian wins), else Czech when the lower-cased command holds one of
// "ěščřžýůďťň" - and "ú" too where `acuteUIsCzech` - else English. Pure.
CommandLanguage commandLanguage(const QString& command, bool acuteUIsCzech = false);

} // namespace tarnwick::Agent
