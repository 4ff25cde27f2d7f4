/*
 * Decides whether a list of items can go as a package, in two stages. The survey does all the disk
 * reading, and the check then compares its numbers and the package's fields with the limits. The
 * overload without a survey simply runs both.
 */
#include "remote/uschovna/ReduvadaProblem.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Trimming.h"
#include "remote/sharing/SharePacking.h"

#include <QRegularExpression>
#include <QSet>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Reduvada {
namespace {

// Clamps to the largest qint64 instead of wrapping, so an enormous total still compares as over
// the size limit and cannot turn negative.
qint64 saturatedSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    return qAddOverflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

} // namespace

qint64 travelSize(const QUrl& item)
{
    const QByteArray path = nativePath(item);
    const std::optional<EntryStatus> status = entryStatus(path);
    if (!status)
        return 0;
    if (!status->isFolder())
        return status->size;
    qint64 total = 0;
    walkTree(path, [&total](const TreeEntry& entry) {
        // Only regular files add bytes. A file whose status cannot be read adds nothing and does
        // not fail the walk.
        if (entry.isRegularFile)
            if (const std::optional<EntryStatus> file = entryStatus(entry.path))
                total = saturatedSum(total, file->size);
        return true;
    });
    return total;
}

ItemsSurvey survey(const QList<QUrl>& items)
{
    ItemsSurvey found;
    if (items.isEmpty())
        return found;
    found.gone = ShareService::missingNames(items);
    for (const QUrl& item : items) {
        if (const std::optional<EntryStatus> status = entryStatus(nativePath(item)); status && status->isFolder())
            ++found.folders;
        found.total = saturatedSum(found.total, travelSize(item));
    }
    return found;
}

std::optional<Failure> problem(const QList<QUrl>& items, const ItemsSurvey& survey, const Package& package)
{
    // The order decides which message the user gets when several things are wrong. Missing items
    // come before the size checks because they count as 0 bytes and would otherwise pass for empty
    // files.
    if (items.isEmpty())
        return Failure::noFiles();
    if (!survey.gone.isEmpty())
        return Failure::missing(ShareService::nameList(survey.gone));
    if (items.size() > kMaximumItems)
        return Failure::tooManyFiles();
    if (package.recipients.size() > kMaximumRecipients)
        return Failure::tooManyRecipients();
    // A sender of nothing but spaces and tabs counts as none. Without recipients the sender may
    // stay empty.
    if (!package.recipients.isEmpty() && trimmedOfSpacesAndTabs(package.sender).isEmpty())
        return Failure::senderRequired();
    if (survey.total == 0)
        return Failure::noFiles();
    if (survey.total > kMaximumBytes)
        return Failure::tooLarge(survey.total);
    return std::nullopt;
}

std::optional<Failure> problem(const QList<QUrl>& items, const Package& package)
{
    return problem(items, survey(items), package);
}

QStringList recipients(const QString& text)
{
    static const QRegularExpression separators(u"[,;\\r\\n]"_s);
    QStringList found;
    QSet<QString> seen;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QString address = trimmedOfSpacesAndTabs(piece);
        // SkipEmptyParts drops only pieces of no length, so a piece of blanks becomes empty after
        // trimming and is dropped here. "x, X;; y" gives "x" and "y": the first spelling is the
        // one kept.
        if (address.isEmpty() || seen.contains(address.toLower()))
            continue;
        seen.insert(address.toLower());
        found.append(address);
    }
    return found;
}

} // namespace tarnwick::Reduvada
