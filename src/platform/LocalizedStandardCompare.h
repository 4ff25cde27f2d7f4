#pragma once

#include <QStringView>

#include <compare>

// The order the desktop's file manager lists names in: case is ignored, runs
// of digits compare by their numeric value ("file2" before "file10"), and
// letters follow the collation of the user's locale (accents still count).
// Under the C/POSIX locale, which would disable all of that, the root
// collation is used instead. Each thread keeps its own collator, built with
// the locale in force when the thread first compares, so this may be called
// from any thread.
namespace tarnwick {

std::weak_ordering localizedStandardCompare(QStringView first, QStringView second);

} // namespace tarnwick
