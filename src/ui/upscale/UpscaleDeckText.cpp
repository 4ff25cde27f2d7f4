/*
 * Turns the state of the upscale sheet and its job into the strings the deck page shows. Nothing
 * is stored here: each function reads its arguments afresh, and where several texts could apply it
 * returns at the first test that fits, so the order of the tests is the rule. A size or format
 * that is not known drops out of its line instead of leaving a gap.
 */
#include "ui/upscale/UpscaleDeckText.h"

#include "core/files/FolderPaths.h"
#include "media/images/ImageFormat.h"
#include "media/upscale/UpscaleJob.h"
#include "media/upscale/UpscaleRules.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/kit/PrettyPath.h"
#include "ui/upscale/UpscaleSheetState.h"

using namespace Qt::StringLiterals;

namespace tarnwick::UpscaleDeckText {
namespace {

using UpscaleRules::groupedNumber;

QString dimensions(const QSize& size)
{
    return groupedNumber(size.width()) + u" × "_s + groupedNumber(size.height()) + u" px"_s;
}

std::optional<QSize> firstSize(const UpscaleSheetState& sheet)
{
    return sheet.sources().isEmpty() ? std::nullopt : sheet.size(sheet.sources().first());
}

} // namespace

std::optional<QString> stateWord(const UpscaleJob& job)
{
    // Running is tested before the results, so failures or outcomes the job already holds do not
    // show as the final word.
    if (job.running())
        return pseudoMarked(localized(u"UPSCALING"_s));
    // The count and its word as they stand, in every language.
    if (!job.failures().isEmpty())
        return QString::number(job.failures().size()) + u" FAILED"_s;
    if (!job.outcomes().isEmpty())
        return pseudoMarked(localized(u"DONE"_s));
    return std::nullopt;
}

bool longName(const std::optional<QUrl>& source)
{
    // Counts code points, so a character that takes two UTF-16 units counts once. A name of
    // exactly 36 is not long yet.
    return source && lastPathComponent(*source).toUcs4().size() > kLongName;
}

QString sourceTitle(const UpscaleSheetState& sheet)
{
    const QList<QUrl>& sources = sheet.sources();
    if (sources.size() == 1)
        return lastPathComponent(sources.first());
    return localizedNumbers(u"%lld images"_s, {qint64(sources.size())});
}

QString sourceStatus(const UpscaleSheetState& sheet)
{
    const QList<QUrl>& sources = sheet.sources();
    const UpscaleJob& job = sheet.job();
    // The two single-picture cases come before the size check, so after a run the result wins over
    // the too-large warning. With two or more pictures both are skipped.
    if (sources.size() == 1 && !job.outcomes().isEmpty())
        return localized(u"Saved as %1"_s).arg(lastPathComponent(job.outcomes().first().second));
    if (sources.size() == 1 && !job.failures().isEmpty())
        return localized(u"Didn’t work — the reason is below"_s);
    if (sheet.isTooLarge())
        return localized(u"Too large to upscale this much — try 2×"_s);
    QString format;
    if (!sources.isEmpty())
        if (const std::optional<ImageFormat> known = ImageFormat::fromURL(sources.first()))
            format = known->displayName();
    const std::optional<QSize> size = firstSize(sheet);
    if (!size)
        return format;
    QString line = dimensions(*size);
    // Two pictures, the first 800 by 600, give "800 × 600 px · first of 2"; a known format is then
    // put in front.
    if (sources.size() >= 2)
        line = localized(u"%1 · first of %2"_s).arg(line).arg(sources.size());
    return format.isEmpty() ? line : format + u" · "_s + line;
}

QString fromLabel(const std::optional<QSize>& size)
{
    if (!size)
        return {};
    return localized(u"From %1 × %2 px"_s).arg(groupedNumber(size->width()), groupedNumber(size->height())).toUpper();
}

// Widened before the multiplication: factor 3 gives 9.
QString pixelsLine(int factor) { return localizedNumbers(u"%lld× the pixels"_s, {qint64(factor) * factor}); }

QString destinationText(const UpscaleSheetState& sheet, const QString& home)
{
    // Must stay first: the cases below dereference the other pane's folder and the chosen folder
    // without a test, and so count on a missing one being reported here.
    if (const std::optional<QString> problem = sheet.destinationProblem())
        return *problem;
    QString base;
    switch (sheet.destination()) {
    case UpscaleDestination::sameFolder:
        // Without a picture the base stays empty and the text is just " /".
        if (!sheet.sources().isEmpty())
            base = lastPathComponent(fileURL(parentPath(sheet.sources().first())));
        break;
    case UpscaleDestination::otherPane:
        base = lastPathComponent(*sheet.otherFolder());
        break;
    case UpscaleDestination::custom:
        base = prettyPath(localPath(*sheet.customFolder()), home);
        break;
    }
    return base + u" /"_s;
}

QString mainTitle(qsizetype count, int factor)
{
    // A count of zero gets the same title as one picture.
    if (count < 2)
        return pseudoMarked(localizedNumbers(u"Upscale %lld×"_s, {qint64(factor)}));
    return pseudoMarked(localizedNumbers(u"Upscale %lld images %lld×"_s, {qint64(count), qint64(factor)}));
}

} // namespace tarnwick::UpscaleDeckText
