/*
 * Holds back a plan whose trash steps reach too far and gives the question to show in its place.
 * Each trash step is put to three tests on its resolved targets: whether they include home or a
 * folder above it, whether an unfiltered match took items right in home, and how many lie outside
 * the open folder. One step that meets one test is enough.
 */
#include "agent/preview/ScopeQuestion.h"

#include "agent/services/CommandLanguage.h"
#include "agent/services/PreviewTargetGuards.h"
#include "core/fileops/PlacementChecks.h"
#include "platform/text/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QUrl folderOf(const QUrl& item)
{
    return item.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
}

bool takesHome(const QList<QUrl>& targets, const QUrl& home)
{
    // Asks whether home lies in the target, not the reverse: “/home” counts, a file somewhere
    // below the user's home does not.
    return std::any_of(targets.begin(), targets.end(), [&](const QUrl& target) {
        return FileOps::isSameOrInside(target, home);
    });
}

// A match that filters nothing and takes the home folder's own items.
bool takesAllOfHome(const Preview& preview, const QUrl& home)
{
    // Targets from another source, or from a match that filters, are left to the other two tests.
    if (preview.step.source != Source::match || !isBroad(preview.step.match) || preview.targets.isEmpty())
        return false;
    return std::any_of(preview.targets.begin(), preview.targets.end(), [&](const QUrl& target) {
        return FileOps::isSameLocation(folderOf(target), home);
    });
}

qsizetype outsideOpenFolder(const QList<QUrl>& targets, const std::optional<QUrl>& current)
{
    // With no folder open every target counts as outside.
    if (!current)
        return targets.size();
    // Most targets share a folder: each folder is compared once.
    QHash<QUrl, bool> inside;
    qsizetype count = 0;
    for (const QUrl& target : targets) {
        const QUrl folder = folderOf(target);
        auto found = inside.find(folder);
        if (found == inside.end())
            found = inside.insert(folder, FileOps::isSameLocation(folder, *current));
        if (!*found)
            ++count;
    }
    return count;
}

QString question(const QString& command)
{
    switch (commandLanguage(command, true)) {
    case CommandLanguage::russian:
        return localized(u"Это задело бы домашнюю папку целиком или сотни файлов за пределами открытой папки. "
                         "Откройте нужную папку, выделите, что удалить, и повторите команду."_s);
    case CommandLanguage::czech:
        return localized(u"Tím by se zasáhla celá domovská složka nebo stovky souborů mimo otevřenou složku. "
                         "Otevřete složku, o kterou jde, vyberte, co smazat, a zopakujte příkaz."_s);
    // English shares the text after the switch, which also serves any value no case names.
    case CommandLanguage::english:
        break;
    }
    return localized(u"That would reach your whole home folder or hundreds of files outside the open folder. "
                     "Open the folder you mean, select what to remove and ask again."_s);
}

} // namespace

std::optional<QString> scopeQuestion(const QList<Preview>& previews, const QString& command, const Context& context)
{
    const bool tooFar = std::any_of(previews.begin(), previews.end(), [&](const Preview& preview) {
        if (preview.step.tool != Tool::trash)
            return false;
        // The limit applies to each step by itself: 300 targets outside pass, 301 ask.
        return takesHome(preview.targets, context.home) || takesAllOfHome(preview, context.home)
               || outsideOpenFolder(preview.targets, context.current) > kMostTargetsOutsideOpenFolder;
    });
    if (!tooFar)
        return std::nullopt;
    return question(command);
}

} // namespace tarnwick::Agent
