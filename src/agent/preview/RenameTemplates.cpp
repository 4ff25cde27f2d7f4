/*
 * Turns a template into one new name per item and stops at the first name it cannot give. The
 * template is cleaned and its placeholder spellings unified once; each item then fills in number,
 * stem and description, gets its extension back and is checked for clashes. Clashes are looked for
 * in the simulated state and among the names this call has already given, because the state is not
 * updated while planning. Descriptions are found by Simulation::key, so whoever fills them must
 * use the same key.
 */
#include "agent/preview/RenameTemplates.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/FolderNames.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const QString kNumber = u"{n}"_s;
const QString kName = u"{name}"_s;
const QString kContent = u"{content}"_s;

// How names given by one call are compared: letter case and canonical
// equivalence aside.
QString folded(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toLower();
}

QString emptyNameProblem()
{
    return localized(u"The new name is empty."_s);
}

} // namespace

PlannedRenames plannedRenames(const QList<QUrl>& items, const QString& nameTemplate, const Simulation& simulation,
                              const Descriptions& descriptions)
{
    std::optional<QString> cleaned = VoiceCommand::safeFolderName(QString(nameTemplate).replace(u"{N}"_s, kNumber));
    // With no items there is nothing to point at, so stoppedAt stays empty.
    if (!cleaned)
        return {{}, emptyNameProblem(), items.isEmpty() ? std::nullopt : std::optional(items.front())};
    QString pattern = *cleaned;
    pattern.replace(u"{NAME}"_s, kName).replace(u"{Name}"_s, kName);
    pattern.replace(u"{CONTENT}"_s, kContent).replace(u"{Content}"_s, kContent);
    const bool byContent = pattern.contains(kContent);
    // Without a placeholder all items would get the same name: “Trip” for three files becomes
    // “Trip {n}” and gives “Trip 01” to “Trip 03”.
    if (items.size() >= 2 && !byContent && !pattern.contains(kName) && !pattern.contains(kNumber))
        pattern += u" "_s + kNumber;
    // Up to 99 items get two digits; 100 items get three, starting at 001, so the numbers sort in
    // item order as text.
    const int width = std::max<int>(2, int(QString::number(items.size()).size()));

    PlannedRenames planned;
    QHash<QString, QSet<QString>> given; // folder key → folded names
    QHash<QString, QString> folderKeys;  // folder path → its key
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QUrl& item = items[index];
        QString name = pattern;
        // The form with the blank goes first, so “Trip {n}” leaves “Trip” without a trailing
        // blank.
        if (items.size() == 1)
            name.replace(u" "_s + kNumber, QString()).replace(kNumber, QString());
        else
            name.replace(kNumber, u"%1"_s.arg(qint64(index + 1), width, 10, QChar(u'0')));

        const QString current = itemName(item);
        const bool isFolder = simulation.isFolder(item);
        // A dot in a plain folder's name starts no extension: the folder “Notes 1.5” keeps its
        // whole name as the stem.
        const bool named = !isFolder || isPackageDocument(item);
        const QString extension = named ? pathExtension(current) : QString();
        const QString stem = extension.isEmpty() ? current : current.chopped(extension.size() + 1);
        name.replace(kName, stem);
        if (byContent) {
            const auto description = descriptions.constFind(Simulation::key(item));
            // A slash would split the name into two path parts.
            name.replace(kContent,
                         description == descriptions.constEnd() ? stem : QString(*description).replace(u'/', u'-'));
        }
        // Trimmed before the extension is added, so no blank is left in front of the dot and a
        // name of blanks alone counts as empty.
        name = trimmedOfSpacesAndTabs(name);
        // A lone number for a lone item leaves nothing but the extension,
        // which would plan a hidden file.
        if (name.isEmpty()) {
            planned.problem = emptyNameProblem();
            planned.stoppedAt = item;
            return planned;
        }
        // For a .jpg item “Photo.JPG” stays as it is, while “Photo.png” becomes “Photo.png.jpg”.
        if (!extension.isEmpty() && pathExtension(name).toLower() != extension.toLower())
            name += u'.' + extension;
        // Letter case counts here, so a change of case alone is still planned.
        if (name.normalized(QString::NormalizationForm_C) == current.normalized(QString::NormalizationForm_C))
            continue;

        // A step's items mostly share one folder: its key is asked once.
        const QString parent = parentPath(item);
        const QUrl folder = fileURL(parent);
        auto folderKey = folderKeys.constFind(parent);
        if (folderKey == folderKeys.constEnd())
            folderKey = folderKeys.insert(parent, Simulation::key(folder));
        QSet<QString>& names = given[*folderKey];
        // With ownCounts false an item may take its own name in another letter case. The numbered
        // candidates pass true: if “cat 2.jpg” wants the taken “cat.jpg”, its own present name is
        // refused too and it becomes “cat 3.jpg” at the earliest, not a rename to itself.
        const auto taken = [&](const QString& candidate, bool ownCounts) {
            const QUrl wanted = childURL(folder, candidate);
            return names.contains(folded(candidate))
                || (simulation.exists(wanted) && (ownCounts || Simulation::key(wanted) != Simulation::key(item)));
        };
        if (taken(name, false)) {
            if (!byContent) {
                planned.problem = localized(u"“%1” is already taken in “%2”."_s).arg(name, itemName(folder));
                planned.stoppedAt = item;
                return planned;
            }
            // The name ends in the item's extension by now, in some case.
            const QString base = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
            const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
            QString candidate;
            for (qint64 number = 2;; ++number) {
                candidate = base + u' ' + QString::number(number) + suffix;
                if (!taken(candidate, true))
                    break;
            }
            name = candidate;
        }
        // The state does not know this name yet; without the entry two items described as “Dog”
        // would both become “Dog.jpg”.
        names.insert(folded(name));
        planned.renames.append({item, name});
    }
    return planned;
}

QList<QUrl> withDescription(const QList<QUrl>& items, const Descriptions& descriptions)
{
    QList<QUrl> kept;
    for (const QUrl& item : items) {
        if (descriptions.contains(Simulation::key(item)))
            kept.append(item);
    }
    return kept;
}

QList<QUrl> withoutDescription(const QList<QUrl>& items, const Descriptions& descriptions)
{
    QList<QUrl> kept;
    for (const QUrl& item : items) {
        if (!descriptions.contains(Simulation::key(item)))
            kept.append(item);
    }
    return kept;
}

} // namespace tarnwick::Agent
