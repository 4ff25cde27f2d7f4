#include "core/files/FreeNames.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/SplitName.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <QRegularExpression>

namespace tarnwick::FileOps {
namespace {

// Any directory entry takes its name, a dangling link included: an item
// made under that name would fail or land behind the link.
bool existsAsEntry(const QString& path)
{
    return entryStatus(nativePath(path)).has_value();
}

QString withExtension(const QString& stem, const QString& extension)
{
    return extension.isEmpty() ? stem : stem + u'.' + extension;
}

// The copy rule's mark: " (copy)", then " (copy 2)" and on.
QString copyMark(qint64 number)
{
    return number == 1 ? QStringLiteral(" (copy)") : QStringLiteral(" (copy %1)").arg(number);
}

// The stem of a copy made earlier ("Report (copy 2)" gives "Report"), so a
// copy of it counts on instead of stacking marks; any other stem as it is.
QString withoutCopyMark(const QString& stem)
{
    static const QRegularExpression mark(QStringLiteral("^(.+) \\(copy(?: [0-9]+)?\\)\\z"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = mark.match(stem);
    return found.hasMatch() ? found.captured(1) : stem;
}

// `stem` less as many whole characters at its end as it takes for the
// stored name stem + tail to fit the longest name a file system keeps.
QString fitted(QString stem, const QString& tail)
{
    const qsizetype room = maximumNameBytes - nativePath(tail).size();
    while (!stem.isEmpty() && nativePath(stem).size() > room) {
        const bool pair = stem.size() > 1 && stem.back().isLowSurrogate() && stem[stem.size() - 2].isHighSurrogate();
        stem.chop(pair ? 2 : 1);
    }
    return stem;
}

// A copy's name: the stem, the mark and the extension, the stem cut to fit;
// an extension that leaves the stem no room is cut with it, the mark last.
QString copyName(const QString& stem, const QString& extension, const QString& mark)
{
    const QString tail = withExtension(mark, extension);
    const QString cut = fitted(stem, tail);
    if (!cut.isEmpty() || stem.isEmpty())
        return cut + tail;
    return fitted(withExtension(stem, extension), mark) + mark;
}

} // namespace

NoFreeName::NoFreeName(const QUrl& wanted)
    : Error(localized(QStringLiteral("No free name was found for “%1” in “%2”: the first %3 numbered names "
                                     "are all taken."))
                .arg(displayName(wanted), displayName(fileURL(parentPath(wanted))))
                .arg(maximumNameTries))
{
}

NoFreeName::NoFreeName(const QUrl& wanted, NameFault fault)
    : Error(localized(QStringLiteral("No free name was found for “%1” in “%2”: %3."))
                .arg(displayName(wanted), displayName(fileURL(parentPath(wanted))), nameFaultReason(fault)))
{
}

QUrl firstFreeURL(const QUrl& url, qint64 first, const std::function<QString(qint64 number)>& candidate)
{
    const QString path = standardizedPath(url);
    if (!existsAsEntry(path))
        return url;
    const QString folder = parentPath(fileURL(path));
    for (qint64 number = first; number < first + maximumNameTries; ++number) {
        const QString free = childPath(folder, candidate(number));
        if (!existsAsEntry(free))
            return fileURL(free);
    }
    throw NoFreeName(url);
}

QUrl duplicateURL(const QUrl& url)
{
    const QString name = lastPathComponent(url);
    const QString extension = pathExtension(name);
    const QString stem = withoutCopyMark(extension.isEmpty() ? name : name.chopped(extension.size() + 1));
    const QUrl free =
        firstFreeURL(url, 1, [&](qint64 number) { return copyName(stem, extension, copyMark(number)); });
    if (free != url) {
        if (const NameFault fault = nameFault(lastPathComponent(free)); fault != NameFault::none)
            throw NoFreeName(url, fault);
    }
    return free;
}

QUrl numberedURL(const QUrl& url, bool splitExtension)
{
    const QString name = lastPathComponent(url);
    const auto [stem, extension] =
        splitExtension ? splitName(name) : std::pair<QString, std::optional<QString>>{name, {}};
    return firstFreeURL(url, 2, [&](qint64 number) {
        return withExtension(stem + u' ' + QString::number(number), extension.value_or(QString()));
    });
}

} // namespace tarnwick::FileOps
