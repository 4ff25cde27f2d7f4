/*
 * Turns the sheet and its job into the footer's wording and its permission to start. Nothing is
 * stored here, so a caller has to ask again after a change. A title is picked by count first, then
 * by group.
 */
#include "ui/compress/CompressFooterRules.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::CompressSheet {

QString footerTitle(Group group, qsizetype count)
{
    if (count == 1) {
        switch (group) {
        case Group::images: return pseudoMarked(localized(u"Reduce image"_s));
        case Group::video: return pseudoMarked(localized(u"Reduce video"_s));
        case Group::pdf: return pseudoMarked(localized(u"Reduce PDF"_s));
        case Group::office: return pseudoMarked(localized(u"Reduce file"_s));
        }
        // The switch returns for the four groups, so coming here with another value is undefined
        // behaviour. A new group needs a case in both switches.
        Q_UNREACHABLE();
    }
    const qint64 n = count;
    switch (group) {
    case Group::images: return pseudoMarked(localizedNumbers(u"Reduce %lld images"_s, {n}));
    case Group::video: return pseudoMarked(localizedNumbers(u"Reduce %lld videos"_s, {n}));
    case Group::pdf: return pseudoMarked(localizedNumbers(u"Reduce %lld PDFs"_s, {n}));
    case Group::office: return pseudoMarked(localizedNumbers(u"Reduce %lld files"_s, {n}));
    }
    Q_UNREACHABLE();
}

bool canRun(const CompressSheetModel& sheet)
{
    return !sheet.job().running() && !sheet.files().isEmpty() && !sheet.destinationProblem();
}

QString dismissTitle(const CompressionJob& job)
{
    // Failures are not looked at: when a run ends with failures and no outcomes, the button still
    // reads Cancel.
    return localized(job.outcomes().isEmpty() ? u"Cancel"_s : u"Close"_s);
}

QString footerHint(Destination destination)
{
    return localized(destination == Destination::replace ? u"Original goes to the Trash"_s
                                                         : u"Original stays untouched"_s);
}

} // namespace tarnwick::CompressSheet
