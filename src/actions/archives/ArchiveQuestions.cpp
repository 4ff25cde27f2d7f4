/*
 * Builds the wording of two confirmation questions from lists the caller has already worked out.
 * Each returns a title, an explanation and the label of the confirming button, and leaves asking
 * to the caller.
 */
#include "actions/archives/ArchiveQuestions.h"

#include "platform/text/Localization.h"

namespace tarnwick::Archive {
namespace {

// More names than this would push the buttons off a small screen.
constexpr qsizetype kShownClashes = 15;

} // namespace

FileOps::ConfirmationQuestion replaceQuestion(const QStringList& clashes, const QString& archiveName)
{
    // A shorter list comes back whole. With 20 clashes, 15 names and the "…" line are shown, while
    // the title still counts all 20.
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

FileOps::ConfirmationQuestion missingPartsQuestion(const QList<int>& missing)
{
    QString message;
    if (missing.size() == 1) {
        // Needs at least one number: an empty list would fall to the plural sentence with nothing
        // to name.
        message = localizedNumbers(QStringLiteral("Part %lld is not selected"), {missing.front()});
    } else {
        QStringList numbers;
        for (const int number : missing)
            numbers << QString::number(number);
        message = localized(QStringLiteral("Parts %1 are not selected")).arg(numbers.join(QStringLiteral(", ")));
    }
    return {
        message,
        localized(QStringLiteral("The folder will be incomplete without them. Extract the selected parts anyway?")),
        localized(QStringLiteral("Extract Anyway")),
    };
}

} // namespace tarnwick::Archive
