#pragma once

#include <QLocale>
#include <QStringView>

#include <unicode/ucol.h>

#include <compare>

// The order the desktop's file manager lists names in: case is ignored, runs
// of digits compare by their numeric value ("file2" before "file10"), and
// letters follow the collation of the user's locale (accents still count).
// Under the C/POSIX locale, which would disable all of that, the root
// collation is used instead. Each thread keeps its own collator, built with
// the locale in force when the thread first compares, so this may be called
// from any thread.
namespace tarnwick {

// An empty text goes before every other one; all other pairs are ordered by
// the collator of openStandardCollator, through a shortcut for texts of
// printable ASCII that gives the collator's own answers.
std::weak_ordering localizedStandardCompare(QStringView first, QStringView second);

// The collator that defines the order above for a locale: ICU's collation
// for the locale (US English for the C locale), normalising, at secondary
// strength (case ignored, accents not), numeric, with spaces and punctuation
// sorting as characters. Empty when ICU cannot open it; the order then falls
// back to code units with case ignored.
icu::LocalUCollatorPointer openStandardCollator(const QLocale& locale);

} // namespace tarnwick
