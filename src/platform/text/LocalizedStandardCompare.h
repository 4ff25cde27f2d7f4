#pragma once

#include <QByteArray>
#include <QLocale>
#include <QStringView>

#include <unicode/ucol.h>

#include <compare>
#include <optional>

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

// The text's collation key from the collator this thread compares with:
// comparing two keys byte by byte (unsigned, a shorter prefix first) gives
// what localizedStandardCompare gives for their texts, so a sort can work
// keys out once per text and then compare bytes. None when the collator
// cannot be opened, and for a text holding a digit of a script other than
// ASCII: ICU's comparison reads such digit runs differently from its keys
// ("1" + Arabic-Indic three against "1a"), so only
// localizedStandardCompare orders those.
std::optional<QByteArray> localizedStandardSortKey(QStringView text);

// The order of two keys from localizedStandardSortKey.
std::weak_ordering compareSortKeys(const QByteArray& first, const QByteArray& second);

// The collator that defines the order above for a locale: ICU's collation
// for the locale (US English for the C locale), normalising, at secondary
// strength (case ignored, accents not), numeric, with spaces and punctuation
// sorting as characters. Empty when ICU cannot open it; the order then falls
// back to code units with case ignored.
icu::LocalUCollatorPointer openStandardCollator(const QLocale& locale);

} // namespace tarnwick
