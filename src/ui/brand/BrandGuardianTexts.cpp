/*
 * Turns the brand guardian's flags, counts and guide into localised display text; no function here
 * keeps state of its own.
 */
#include "ui/brand/BrandGuardianTexts.h"

#include "platform/text/Localization.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandGuardianTexts {

QString reviewTitle(bool hasReports, qsizetype findings)
{
    if (!hasReports)
        return localized(u"Review"_s);
    // The count phrase is filled in after the frame is localised, so a translation must keep its
    // %1.
    return pseudoMarked(localized(u"Review · %1"_s).arg(countPhrase(findings, u"finding"_s)));
}

QString statusWord(bool reading, bool running, bool hasReports)
{
    // The order sets the precedence: a new run over old reports shows CHECKING, not CHECK
    // COMPLETE.
    if (reading)
        return localized(u"READING GUIDE"_s);
    if (running)
        return localized(u"CHECKING"_s);
    return localized(hasReports ? u"CHECK COMPLETE"_s : u"READY"_s);
}

QString verdict(qsizetype errors, qsizetype warnings)
{
    // Warnings matter only without errors: 1 error with 9 warnings is still "A little off brand."
    if (errors == 0)
        return localized(warnings == 0 ? u"On brand."_s : u"Almost on brand."_s);
    return localized(errors >= 3 ? u"Off brand."_s : u"A little off brand."_s);
}

QString countsLine(qsizetype errors, qsizetype warnings, qsizetype passed)
{
    return countPhrase(errors, u"error"_s) + u" · "_s + countPhrase(warnings, u"warning"_s) + u" · "_s
           + countPhrase(passed, u"passed check"_s);
}

QString guideSummary(const BrandGuide& guide)
{
    // Only these four lists count, so a guide holding nothing but notes or rules still gets the
    // invitation.
    QStringList parts;
    if (!guide.colors.isEmpty())
        parts.append(countPhrase(guide.colors.size(), u"colour"_s));
    if (!guide.fonts.isEmpty())
        parts.append(countPhrase(guide.fonts.size(), u"typeface"_s));
    if (!guide.legalText.isEmpty())
        parts.append(pseudoMarked(localized(u"legal text"_s)));
    if (!guide.logoFiles.isEmpty())
        parts.append(pseudoMarked(localized(u"logo"_s)));
    if (parts.isEmpty())
        return pseudoMarked(localized(u"Add colours, fonts and logos — or import a brandbook"_s));
    return parts.join(u" · "_s);
}

// Pads to two digits with zeros and never cuts: 7 gives "07", 123 stays "123".
QString heroValue(qsizetype problems) { return u"%1"_s.arg(qlonglong(problems), 2, 10, QChar(u'0')); }

} // namespace tarnwick::BrandGuardianTexts
