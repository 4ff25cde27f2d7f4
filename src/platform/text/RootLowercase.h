#pragma once

#include <QString>

namespace tarnwick {

// `text` in lower case by the root locale's rules, the same whatever the
// user's language (no Turkish dotless i), with the context-dependent forms
// a plain per-character mapping misses (a final capital sigma becomes "ς").
QString lowercasedInRootLocale(const QString& text);

} // namespace tarnwick
