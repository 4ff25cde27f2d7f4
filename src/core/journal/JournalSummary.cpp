/*
 * Builds one localized line from a journal entry, with the wording chosen by the entry's kind.
 * Kinds that can cover many items name a lone item by its last path component and otherwise give a
 * count. The path helpers turn an absent side into "?", so an incomplete entry still yields a
 * line.
 */
#include "core/journal/JournalSummary.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QUrl>

namespace tarnwick {
namespace {

using Kind = JournalEntry::Kind;

QString nameOf(const std::optional<QString>& path)
{
    return path ? lastPathComponent(fileURL(*path)) : QStringLiteral("?");
}

// The name of the folder the path lies in; "/" for the root.
QString folderNameOf(const std::optional<QString>& path)
{
    return path ? lastPathComponent(fileURL(parentPath(fileURL(*path))))
                : QStringLiteral("?");
}

QString itemsPhrase(qsizetype count) { return countPhrase(count, QStringLiteral("item")); }

// What precedes the first ": " of a synchronisation's note.
QString syncLabel(const std::optional<QString>& note)
{
    // A note without ": " is the label as a whole: "Left: 3 copied" gives "Left", and so does
    // "Left".
    if (!note)
        return QString();
    const qsizetype colon = note->indexOf(QStringLiteral(": "));
    return colon < 0 ? *note : note->first(colon);
}

} // namespace

QString summary(const JournalEntry& entry)
{
    const qsizetype count = entry.items.size();
    const bool one = count == 1;
    // value(0) returns a default Item for an empty list instead of asserting, so both sides are
    // then absent.
    const JournalEntry::Item first = entry.items.value(0);
    switch (entry.kind) {
    case Kind::copy:
    case Kind::move:
        // The two-argument arg() fills both places in one pass, so a file name containing "%2" is
        // not substituted again. With several items, the first one's destination folder stands for
        // all.
        return localized(QStringLiteral("%1 %2 to %3"))
            .arg(localized(entry.kind == Kind::copy ? QStringLiteral("Copied") : QStringLiteral("Moved")),
                 one ? nameOf(first.to) : itemsPhrase(count), folderNameOf(first.to));
    case Kind::rename:
        return one ? localized(QStringLiteral("Renamed %1 → %2")).arg(nameOf(first.from), nameOf(first.to))
                   : localized(QStringLiteral("Renamed %1 items")).arg(QString::number(count));
    case Kind::trash:
        return localized(QStringLiteral("Moved %1 to the Trash"))
            .arg(one ? nameOf(first.from) : itemsPhrase(count));
    case Kind::newFolder:
        return localized(QStringLiteral("New folder %1")).arg(nameOf(first.to));
    case Kind::duplicate:
        return localized(QStringLiteral("Duplicated %1")).arg(one ? nameOf(first.from) : itemsPhrase(count));
    case Kind::sync: {
        const QString label = syncLabel(entry.note);
        const QString synced = localized(QStringLiteral("Synced %1")).arg(countPhrase(count, QStringLiteral("file")));
        return label.isEmpty() ? synced : synced + QStringLiteral(": ") + label;
    }
    case Kind::undo:
        return entry.note.value_or(localized(QStringLiteral("Undo")));
    }
    Q_UNREACHABLE();
    return QString();
}

} // namespace tarnwick
