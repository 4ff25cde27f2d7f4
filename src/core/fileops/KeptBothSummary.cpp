/*
 * Turns the renames of a transfer into one sentence, or nothing when there were none.
 */
#include "core/fileops/KeptBothSummary.h"

#include "platform/text/Localization.h"

#include <QStringList>

namespace tarnwick::FileOps {

std::optional<QString> keptBothSummary(const Renames& renames)
{
    if (renames.isEmpty())
        return std::nullopt;
    // Both names go into one arg call, so a name that itself contains “%2” is not substituted
    // again.
    if (renames.size() == 1)
        return localized(QStringLiteral("“%1” was already there — saved as “%2”"))
            .arg(renames.front().first, renames.front().second);
    QStringList shown;
    for (const auto& [oldName, newName] : renames.mid(0, 3))
        shown << newName;
    return localizedNumbers(QStringLiteral("%lld names were taken — saved as %1%2"), {renames.size()})
        .arg(shown.join(QStringLiteral(", ")), renames.size() > 3 ? QStringLiteral("…") : QString());
}

} // namespace tarnwick::FileOps
