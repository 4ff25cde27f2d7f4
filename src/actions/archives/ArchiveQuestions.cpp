#include "actions/archives/ArchiveQuestions.h"

#include "platform/text/Localization.h"

namespace tarnwick::Archive {
namespace {

// More names than this would push the buttons off a small screen.
constexpr qsizetype kShownClashes = 15;

} // namespace

FileOps::ConfirmationQuestion replaceQuestion(const QStringList& clashes, const QString& archiveName)
{
    QStringList lines = clashes.mid(0, kShownClashes);
    if (clashes.size() > kShownClashes)
        lines << QStringLiteral("…");
    return {
        localized(QStringLiteral("Replace %1 in %2?"))
            .arg(countPhrase(clashes.size(), QStringLiteral("item"), QStringLiteral("items")), archiveName),
        localized(QStringLiteral("Already in the archive — the archive’s versions will be replaced:")) +
            QStringLiteral("\n\n") + lines.join(u'\n'),
        localized(QStringLiteral("Replace")),
    };
}

} // namespace tarnwick::Archive
