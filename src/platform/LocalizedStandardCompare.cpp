#include "platform/LocalizedStandardCompare.h"

#include <QCollator>
#include <QLocale>

namespace tarnwick {

namespace {

QCollator makeCollator()
{
    // Qt compares code units under the C locale and ignores numeric mode
    // there; English collates like the root locale and keeps both rules.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

std::weak_ordering localizedStandardCompare(QStringView first, QStringView second)
{
    // A collator may not be shared between threads, and building one per
    // comparison would dominate the cost of sorting.
    thread_local const QCollator collator = makeCollator();
    return collator.compare(first, second) <=> 0;
}

} // namespace tarnwick
