/*
 * Builds each text afresh from the files, counts or progress handed in and keeps no state, so the
 * functions can be called in any order. Recipient counts of zero or less get a wording of their
 * own; larger ones go through countPhrase with a singular and a plural noun.
 */
#include "ui/uschovna/ReduvadaTexts.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/uschovna/ReduvadaSheet.h"

#include <cmath>

namespace tarnwick::ReduvadaTexts {

QString toPrompt() { return QStringLiteral("name@example.com, …"); }

QString toNote() { return QStringLiteral("Separate addresses with commas. Leave empty to get just a link."); }

QString filesTitle(const QList<QUrl>& files)
{
    // first() is reached only for a list of exactly one, so an empty list falls through to the
    // count and reads as 0 items.
    if (files.size() == 1)
        return lastPathComponent(files.first());
    return pseudoMarked(localizedNumbers(QStringLiteral("%lld items"), {files.size()}));
}

QString recipientLine(int recipients)
{
    if (recipients <= 0)
        return localized(QStringLiteral("Link only"));
    return localizedFilled(QStringLiteral("Email to %@"),
                           {countPhrase(recipients, QStringLiteral("recipient"), QStringLiteral("recipients"))});
}

QString linkNote(int recipients)
{
    if (recipients <= 0)
        return localized(QStringLiteral("Share it any way you like."));
    return localizedFilled(QStringLiteral("Also emailed to %@."),
                           {countPhrase(recipients, QStringLiteral("recipient"), QStringLiteral("recipients"))});
}

QString amounts(const Reduvada::Progress& progress)
{
    return localizedFilled(QStringLiteral("%@ of %@"), {formatBytes(progress.sent), formatBytes(progress.total)});
}

QString rate(const Reduvada::Progress& progress)
{
    // The negated comparison makes NaN count as no rate too; infinity needs its own test, because
    // converting it to qint64 below would be undefined.
    if (!(progress.bytesPerSecond > 0) || !std::isfinite(progress.bytesPerSecond))
        return {};
    return formatBytes(qint64(progress.bytesPerSecond)) + QStringLiteral("/s  ·  ")
           + ReduvadaSheet::timeLeftText(progress.sent, progress.total, progress.bytesPerSecond);
}

} // namespace tarnwick::ReduvadaTexts
