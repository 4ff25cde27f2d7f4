/*
 * Turns the rule under edit and the items to rename into planned names, counts and the texts a
 * view shows. Changing the rule or the mode emits changed, while the plan is made on the next read
 * and shared by the texts as long as its stamps match. The item list and the rows carry such
 * stamps instead of being cleared by hand. Apply comes last, because it ends by running the
 * dismiss action.
 */
#include "ui/rename/BatchRenameSheetModel.h"

#include "core/panes/TabModel.h"
#include "platform/files/FileResources.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/rename/RenameCommands.h"
#include "ui/tools/ToolSources.h"

#include <algorithm>

namespace tarnwick {
namespace {

bool isRealFolder(const FileItem& item) { return item.isDirectory && !item.isPackage; }

QString withoutExtension(const QString& name)
{
    // The extra 1 is the dot: "trip.jpg" has 8 characters and an extension of 3, so the first 4
    // remain, "trip".
    const QString ext = pathExtension(name);
    return ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
}

} // namespace

BatchRenameSheetModel::BatchRenameSheetModel(AppState& app, ToolTab* tool, Defaults& defaults, QObject* parent)
    : QObject(parent), app_(app), defaults_(defaults), watch_(app, tool), rule_(RenameRule::load(defaults))
{
    // Passed on as it is: no cache is cleared here, since the items and the rows compare the
    // watch's generation when next read.
    connect(&watch_, &ToolTargetWatch::changed, this, &BatchRenameSheetModel::changed);
}

void BatchRenameSheetModel::setRule(const RenameRule& rule)
{
    // A listener that writes the same rule back stops here, so it cannot start another round of
    // changed.
    if (rule == rule_)
        return;
    rule_ = rule;
    Q_EMIT changed();
}

void BatchRenameSheetModel::setBaseFromFolder(bool on)
{
    RenameRule rule = rule_;
    rule.baseFromFolder = on;
    if (on) {
        // Files of one folder would otherwise share one base name. Turning the option off leaves
        // numbering and separator as they are.
        rule.numbering = true;
        if (rule.separator.isEmpty())
            rule.separator = QStringLiteral(" ");
    }
    setRule(rule);
}

const QList<FileItem>& BatchRenameSheetModel::items() const
{
    const qint64 watched = watch_.generation();
    // A negative generation is never served from the cache, so the items are read afresh at each
    // call. The returned reference points into the cache, and a later call may replace what it
    // holds.
    if (items_ && watched >= 0 && watched == itemsWatch_)
        return *items_;
    itemsWatch_ = watched;
    if (ToolTab* tool = watch_.tool()) {
        items_ = toolSourceItems(app_, tool);
    } else {
        const TabModel* tab = watch_.targetTab();
        items_ = !tab ? QList<FileItem>{} : tab->selection().isEmpty() ? tab->fileItems() : tab->selectedItems();
    }
    return *items_;
}

QList<FileItem> BatchRenameSheetModel::selectedFolders() const
{
    QList<FileItem> folders;
    for (const FileItem& item : items()) {
        if (isRealFolder(item))
            folders.append(item);
    }
    return folders;
}

bool BatchRenameSheetModel::offersInsideFolders() const
{
    if (!watch_.tool()) {
        // Without a selection items() lists the whole tab, which is no choice of folders even if
        // folders are all it holds.
        const TabModel* tab = watch_.targetTab();
        if (!tab || tab->selection().isEmpty())
            return false;
    }
    const qsizetype folders = selectedFolders().size();
    // Two folders and one file give 2 against 3, so false; a package among the items has the same
    // effect. The first test keeps an empty list from matching as 0 == 0.
    return folders > 0 && folders == items().size();
}

void BatchRenameSheetModel::setInsideFolders(bool on)
{
    if (on == insideFolders_)
        return;
    insideFolders_ = on;
    refreshFolderContents();
}

void BatchRenameSheetModel::refreshFolderContents()
{
    QList<QUrl> folders;
    if (insideFolders_) {
        for (const FileItem& folder : selectedFolders())
            folders.append(folder.url);
    }
    folderContents_ = insideFolders_ ? filesInFolders(folders) : QList<FileItem>{};
    targetsChanged();
}

void BatchRenameSheetModel::targetsChanged()
{
    // Raised before the signal, so that a listener asking for the rows at once gets a new plan and
    // not the old one.
    ++contentsGeneration_;
    Q_EMIT changed();
}

QList<FileItem> BatchRenameSheetModel::targets() const { return insideFolders_ ? folderContents_ : items(); }

void BatchRenameSheetModel::prepare()
{
    // Set directly and not through setInsideFolders, as the refresh below lists the contents and
    // emits changed in either case.
    if (offersInsideFolders())
        insideFolders_ = loadRenameInsideFolders(defaults_);
    refreshFolderContents();
    showNumbering_ = rule_.numbering;
    showRange_ = rule_.keepRange;
    showCase_ = rule_.caseMode != RenameRule::CaseMode::keep || !rule_.newExtension.isEmpty();
}

BatchRenameSheetModel::PreviewRow BatchRenameSheetModel::previewRow(const PlannedRename& planned) const
{
    const auto& [item, name] = planned;
    PreviewRow row{item.url, item.name, name, name != item.name};
    // For /a/Trip/x.jpg this gives "Trip / x.jpg". The slash has to be stripped, since fileName()
    // is empty for a path ending in one. Only the shown text gets the folder; changed was already
    // decided on the bare names.
    if (insideFolders_)
        row.old = item.url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).fileName() + QStringLiteral(" / ") + item.name;
    return row;
}

const QList<BatchRenameSheetModel::PreviewRow>& BatchRenameSheetModel::previewRows() const
{
    // Without insideFolders the targets are the watched tab's; with it they
    // are the contents listed last.
    const qint64 watched = insideFolders_ ? 0 : watch_.generation();
    // With the mode on, the fixed 0 keeps changes in the watched tab from forcing a new plan.
    // Switching the mode is still noticed, because each switch goes through refreshFolderContents
    // and raises the contents' generation.
    if (!rows_ || watched < 0 || watched != plannedWatch_ || contentsGeneration_ != plannedContents_
        || !(rule_ == plannedRule_)) {
        QList<PreviewRow> rows;
        qsizetype changes = 0;
        for (const PlannedRename& planned : planRenames(targets(), rule_)) {
            rows.append(previewRow(planned));
            changes += rows.last().changed ? 1 : 0;
        }
        rows_ = std::move(rows);
        changes_ = changes;
        plannedRule_ = rule_;
        plannedWatch_ = watched;
        plannedContents_ = contentsGeneration_;
    }
    return *rows_;
}

qsizetype BatchRenameSheetModel::changeCount() const
{
    // Called for its effect: it brings changes_ up to date with the current rule and targets.
    previewRows();
    return changes_;
}

std::optional<BatchRenameSheetModel::PreviewRow> BatchRenameSheetModel::featuredRow() const
{
    const QList<PreviewRow>& rows = previewRows();
    for (const PreviewRow& row : rows) {
        if (row.changed)
            return row;
    }
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString BatchRenameSheetModel::summaryText() const
{
    const qint64 changes = changeCount();
    if (insideFolders_) {
        return pseudoMarked(localized(QStringLiteral("%1 in %2  \u00B7  %3 will change"))
                                .arg(countPhrase(folderContents_.size(), QStringLiteral("file")),
                                     countPhrase(selectedFolders().size(), QStringLiteral("folder")),
                                     QString::number(changes)));
    }
    return pseudoMarked(localized(QStringLiteral("%1  \u00B7  %2 will change"))
                            .arg(countPhrase(items().size(), QStringLiteral("item")), QString::number(changes)));
}

QString BatchRenameSheetModel::renameTitle() const
{
    const qint64 changes = changeCount();
    return changes == 0 ? localized(QStringLiteral("Rename"))
                        : localizedNumbers(QStringLiteral("Rename %lld"), {changes});
}

QString BatchRenameSheetModel::mainTitle() const
{
    const qint64 changes = changeCount();
    // With 5 rows of which 2 change the title counts 2; with none changing it counts all 5.
    const qint64 count = changes >= 1 ? changes : qint64(previewRows().size());
    const QString noun = !insideFolders_ && !selectedFolders().isEmpty() ? QStringLiteral("item") : QStringLiteral("file");
    return pseudoMarked(localized(QStringLiteral("Rename %1")).arg(countPhrase(count, noun)));
}

QString BatchRenameSheetModel::badgeText() const
{
    return pseudoMarked(localizedNumbers(QStringLiteral("%lld will change"), {qint64(changeCount())}));
}

QString BatchRenameSheetModel::numberingExample() const
{
    // Start 7 with padding 3 gives "007". The clamp comes before the cast, so a huge stored
    // padding cannot wrap around in int, and 0 counts as 1.
    const QString number = QStringLiteral("%1").arg(rule_.startNumber, int(std::clamp<qint64>(rule_.padding, 1, 64)),
                                                    10, QLatin1Char('0'));
    if (!rule_.baseFromFolder)
        return localized(QStringLiteral("e.g. ")) + number;
    const QString folder = firstFolderName().value_or(localized(QStringLiteral("Folder")));
    return localized(QStringLiteral("e.g. ")) + folder + rule_.separator + number;
}

std::optional<QString> BatchRenameSheetModel::firstFolderName() const
{
    const QList<FileItem> all = targets();
    if (all.isEmpty())
        return std::nullopt;
    return all.first().url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).fileName();
}

QString BatchRenameSheetModel::rangeNote() const
{
    const QList<FileItem> all = targets();
    if (all.isEmpty())
        return localized(QStringLiteral("Like [N2-5]"));
    const QString base = withoutExtension(all.first().name);
    // The range is applied to the name without its extension. A bound that does not parse is
    // passed as 1 for the start and 0 for the end.
    const QString kept = keepCharacters(base, parseRangeBound(rule_.rangeFrom).value_or(1),
                                        parseRangeBound(rule_.rangeTo).value_or(0));
    if (kept.isEmpty())
        return base + QStringLiteral(" \u2192 ") + localized(QStringLiteral("nothing left \u2014 check the numbers"));
    return base + QStringLiteral(" \u2192 ") + kept;
}

QString BatchRenameSheetModel::insideFoldersTitle() const
{
    const qint64 folders = selectedFolders().size();
    return folders == 1 ? localized(QStringLiteral("Files inside the selected folder"))
                        : localizedNumbers(QStringLiteral("Files inside the %lld selected folders"), {folders});
}

void BatchRenameSheetModel::apply()
{
    // Asked before the rename, which can change the watched items and with them the answer.
    const bool onlyFolders = offersInsideFolders();
    app_.renaming().applyBatchRename(targets(), rule_);
    rule_.save(defaults_);
    if (onlyFolders)
        defaults_.set(RenameRule::kInsideFoldersKey, insideFolders_);
    if (dismiss_)
        dismiss_();
}

} // namespace tarnwick
