#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// The maximal runs of the characters (whole code points) of `text` that
// `belongs` accepts, in order; every other character separates them.
QStringList characterRuns(const QString& text, bool (*belongs)(char32_t));

} // namespace tarnwick
