#pragma once

#include <QString>

namespace tarnwick {

// The language a prompt asks the local model to answer in, by the reply's
// language code: "Russian" for "ru", "Czech" for "cs" and "English" for
// every other code, compared exactly. The name is the prompt's own English,
// never a translation.
QString replyLanguageName(const QString& code);

} // namespace tarnwick
