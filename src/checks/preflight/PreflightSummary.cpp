/*
 * Derives the summary's texts, number and mark from the running flags and the list of reports. Two
 * counters sum the failing and warning items, and the headline, detail, hero number and indicator
 * call them afresh, so they agree for the same list. The running flags are tested ahead of the
 * reports, so the texts and the mark ignore earlier results during a check.
 */
#include "checks/preflight/PreflightSummary.h"

#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightSummary {

qsizetype failureCount(const QList<Preflight::Report>& reports)
{
    qsizetype count = 0;
    for (const Preflight::Report& report : reports)
        count += report.failCount();
    return count;
}

qsizetype warningCount(const QList<Preflight::Report>& reports)
{
    qsizetype count = 0;
    for (const Preflight::Report& report : reports)
        count += report.warnCount();
    return count;
}

qsizetype heroCount(const QList<Preflight::Report>& reports)
{
    const qsizetype failures = failureCount(reports);
    // With 2 failures and 5 warnings this is 2; with 0 and 5 it is 5; with neither, or no reports,
    // it is 0.
    return failures >= 1 ? failures : warningCount(reports);
}

QString headline(bool running, const QList<Preflight::Report>& reports)
{
    if (running)
        return localized(u"Checking…"_s);
    if (reports.isEmpty())
        return localized(u"Not checked yet."_s);
    if (failureCount(reports) >= 1)
        return localized(u"Needs your attention."_s);
    if (warningCount(reports) >= 1)
        return localized(u"Almost there."_s);
    return localized(u"Ready to ship."_s);
}

QString detail(bool running, const std::optional<QUrl>& current, const QList<Preflight::Report>& reports)
{
    if (running)
        return current ? displayName(*current) : QString();
    // An empty list still yields this part, with a count of 0.
    QStringList parts{localizedFilled(u"%@ checked"_s, {countPhrase(reports.size(), u"file"_s, u"files"_s)})};
    if (const qsizetype failures = failureCount(reports); failures > 0)
        parts.append(countPhrase(failures, u"blocking issue"_s, u"blocking issues"_s));
    if (const qsizetype warnings = warningCount(reports); warnings > 0)
        parts.append(countPhrase(warnings, u"warning"_s, u"warnings"_s));
    return parts.join(u" · "_s);
}

Indicator indicator(bool running, const QList<Preflight::Report>& reports)
{
    if (running)
        return Indicator::spinner;
    // Comes before the emptiness test, so the done mark means reports without a failing or warning
    // item.
    if (failureCount(reports) > 0 || warningCount(reports) > 0)
        return Indicator::attention;
    if (!reports.isEmpty())
        return Indicator::done;
    return Indicator::none;
}

QString statusWord(bool specRunning, int specDone, int specTotal, bool running, double progress, bool anyReports)
{
    // A total of 0 is shown as 1, so the start can read 0 / 1.
    if (specRunning)
        return localizedNumbers(u"CHECKING %lld / %lld"_s, {specDone, std::max(specTotal, 1)});
    // The progress is a fraction of 1 and isn't clamped here: 0.125 becomes 12.5 and is shown as
    // 13.
    if (running)
        return localizedNumbers(u"CHECKING %lld %"_s, {std::lround(progress * 100)});
    if (anyReports)
        return localized(u"CHECK COMPLETE"_s);
    return localized(u"READY"_s);
}

} // namespace tarnwick::PreflightSummary
