#pragma once

#include "core/files/FileItem.h"
#include "files/rename/RenamePlan.h"
#include "files/rename/RenameRule.h"
#include "ui/tools/ToolTargetWatch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

class AppState;
class Defaults;
class ToolTab;

// What the batch rename sheet and its tool page show and do, without their
// widgets: the items renamed, the inside-folders mode, the rule being
// edited, the preview of the new names, the texts built from them, Reset
// and the apply.
//
// Contract:
// - items: in a tool tab the tool's sources as its source tab lists them
//   (none once that tab is gone); else the active tab's selected items, or
//   all its items without the parent row when nothing is selected.
// - targets: folderContents while insideFolders is on, else items.
// - The plan behind previewRows, changeCount, the summary and the titles is
//   made once per rule and targets and kept until either changes; it lists
//   the folders involved on the main thread, as planRenames does.
// - apply renames through the state (RenameCommands::applyBatchRename, which
//   checks every new name on the disk again as it moves), stores the rule,
//   stores insideFolders only when the items are folders alone, and runs
//   the dismiss action.
// Main thread.
class BatchRenameSheetModel : public QObject {
    Q_OBJECT
public:
    struct PreviewRow {
        QUrl id;
        QString old;
        QString name;    // the planned name
        bool changed = false;
        bool operator==(const PreviewRow&) const = default;
    };

    BatchRenameSheetModel(AppState& app, ToolTab* tool, Defaults& defaults, QObject* parent = nullptr);

    const RenameRule& rule() const { return rule_; }
    void setRule(const RenameRule& rule);
    bool isDefaultRule() const { return rule_ == RenameRule{}; }
    void resetRule() { setRule(RenameRule{}); }
    // The folder's name as the base: turning it on also numbers the files,
    // with one space between when no separator is set.
    void setBaseFromFolder(bool on);

    // A view learns its tool once it is placed in the tool's page.
    void setTool(ToolTab* tool) { watch_.setTool(tool); }

    const QList<FileItem>& items() const;
    // The items that are folders and not packages, in order.
    QList<FileItem> selectedFolders() const;
    // Whether the items are folders alone (in the modal sheet from a
    // selection): only then is the inside-folders choice read and stored.
    bool offersInsideFolders() const;

    bool insideFolders() const { return insideFolders_; }
    // Also refreshes the folder contents.
    void setInsideFolders(bool on);
    const QList<FileItem>& folderContents() const { return folderContents_; }
    void refreshFolderContents();
    QList<FileItem> targets() const;

    // First appearance: the stored inside-folders choice when offered, the
    // folder contents, and which sections start open.
    void prepare();
    bool showNumbering() const { return showNumbering_; }
    bool showRange() const { return showRange_; }
    bool showCase() const { return showCase_; }
    // The tool page's sections open and close by their rows alone.
    void setShowNumbering(bool open) { showNumbering_ = open; }
    void setShowRange(bool open) { showRange_ = open; }
    void setShowCase(bool open) { showCase_ = open; }

    PreviewRow previewRow(const PlannedRename& planned) const;
    const QList<PreviewRow>& previewRows() const;
    qsizetype changeCount() const;
    // The first changed row, else the first row; none without rows.
    std::optional<PreviewRow> featuredRow() const;

    // "3 items  ·  1 will change" / "12 files in 2 folders  ·  0 will change".
    QString summaryText() const;
    // "Rename" or "Rename N" of the modal sheet.
    QString renameTitle() const;
    // The tool page's main button: "Rename 3 files", "Rename 2 items".
    QString mainTitle() const;
    // "N will change".
    QString badgeText() const;
    // "e.g. Trip 01": the first number, after the folder's name when the
    // base is the folder.
    QString numberingExample() const;
    // The name of the folder holding the first target; none without targets.
    std::optional<QString> firstFolderName() const;
    // "holiday → olid"; the hint without targets.
    QString rangeNote() const;
    // The checkbox of the inside-folders mode, by the number of folders.
    QString insideFoldersTitle() const;

    void apply();
    void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }

Q_SIGNALS:
    // The rule, the mode, the targets or what the plan says changed.
    void changed();

private:
    void targetsChanged();

    AppState& app_;
    Defaults& defaults_;
    ToolTargetWatch watch_;
    RenameRule rule_;
    bool insideFolders_ = false;
    QList<FileItem> folderContents_;
    bool showNumbering_ = false;
    bool showRange_ = false;
    bool showCase_ = false;
    std::function<void()> dismiss_;
    // The plan's rows, for the rule, the watch's generation and the
    // contents' generation they were made for.
    qint64 contentsGeneration_ = 0;
    // The items, for the watch's generation they were read at.
    mutable std::optional<QList<FileItem>> items_;
    mutable qint64 itemsWatch_ = -1;
    mutable std::optional<QList<PreviewRow>> rows_;
    mutable qsizetype changes_ = 0;
    mutable RenameRule plannedRule_;
    mutable qint64 plannedWatch_ = -1;
    mutable qint64 plannedContents_ = -1;
};

} // namespace tarnwick
