/*
 * Turns a synchronisation plan into display text: one summary for the whole plan and one line per
 * action. The summary first indexes the entries by path, then walks the actions once per copy
 * direction and a last time for replaced, trashed and skipped ones, so its parts keep a fixed
 * order whatever the order of the plan. Both functions only read their arguments and keep nothing
 * between calls.
 */
#include "ui/compare/ActionSummary.h"

#include "core/files/FileFormatting.h"
#include "platform/text/Localization.h"

#include <QHash>
#include <QStringList>

namespace tarnwick::FolderCompare {

QString actionSummary(const QList<Action>& actions, const QList<CompareEntry>& entries)
{
    // Holds pointers into `entries`, valid because the map lives no longer than this call.
    QHash<QString, const CompareEntry*> byPath;
    for (const CompareEntry& entry : entries)
        if (!byPath.contains(entry.relPath))
            byPath.insert(entry.relPath, &entry);
    const auto entryOf = [&](const Action& action) { return byPath.value(action.relPath, nullptr); };

    QStringList parts;
    for (const auto& [kind, side] : {std::pair{Action::Kind::copyRight, QStringLiteral("right")},
                                     std::pair{Action::Kind::copyLeft, QStringLiteral("left")}}) {
        qint64 all = 0;
        qint64 files = 0;
        qint64 bytes = 0;
        for (const Action& action : actions) {
            if (action.kind != kind)
                continue;
            ++all;
            const CompareEntry* entry = entryOf(action);
            if (entry && entry->isDirectory)
                continue;
            // Folders are counted in `all` but not here, so `all - files` is the number of
            // folders: three files and two folders give 5 and 3, hence "+ 2 empty folders".
            ++files;
            // The bytes are those of the side copied from: a copy to the right takes the left
            // size.
            if (entry)
                bytes += kind == Action::Kind::copyRight ? entry->leftSize : entry->rightSize;
        }
        if (all == 0)
            continue;
        QString part = QStringLiteral("Copy ") + countPhrase(files, QStringLiteral("file")) + QStringLiteral(" (")
                       + formatBytes(bytes) + QStringLiteral(") to the ") + side;
        if (all > files)
            part += QStringLiteral(" + ") + countPhrase(all - files, QStringLiteral("empty folder"));
        parts.append(part);
    }
    qint64 replaced = 0;
    qint64 trashed = 0;
    qint64 skipped = 0;
    for (const Action& action : actions) {
        if (action.kind == Action::Kind::trash) {
            ++trashed;
        } else if (action.kind == Action::Kind::skip) {
            ++skipped;
        } else if (const CompareEntry* entry = entryOf(action);
                   entry && entry->status == CompareEntry::Status::differs) {
            // A copy onto a differing file counts here as well as in its copy part above, so the
            // parts overlap and don't add up to the number of actions.
            ++replaced;
        }
    }
    if (replaced > 0)
        parts.append(QStringLiteral("Replace ") + QString::number(replaced)
                     + QStringLiteral(" (old versions go to the Trash)"));
    if (trashed > 0)
        parts.append(QStringLiteral("Move ") + countPhrase(trashed, QStringLiteral("extra item"))
                     + QStringLiteral(" to the Trash"));
    if (skipped > 0)
        parts.append(localizedNumbers(QStringLiteral("Leave %lld conflicting as they are"), {skipped}));
    return parts.join(QStringLiteral(" · "));
}

QString actionLine(const Action& action)
{
    QString line = symbol(action.kind) + u' ' + action.relPath;
    if (action.note)
        line += QStringLiteral(" — ") + localized(*action.note);
    return line;
}

} // namespace tarnwick::FolderCompare
