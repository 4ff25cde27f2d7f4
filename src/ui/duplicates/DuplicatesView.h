#pragma once

#include "core/journal/JournalEntry.h"
#include "core/panes/PaneSide.h"
#include "files/duplicates/DuplicateFinder.h"
#include "ui/duplicates/DuplicatesModel.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QStackedWidget;

namespace tarnwick {

class AppState;
class DuplicateGroupList;
class DuplicateListDelegate;
class DuplicateListModel;
class MenuModel;
class ProgressTrack;
class SheetButton;
class ThemeText;
class ThemedMenuButton;
class ToolEmptyState;
class ToolHero;
class ToolTabJob;

// The duplicates tool in a tool tab: the hero and a toolbar (summary, Keep
// menu, Stop, Rescan), then the progress of the search, "Stopped", "No
// duplicates" or the list of groups, and a footer with the marked count and
// Move to Trash.
//
// Contract:
// - Each time it is shown with a model that has no groups, is not scanning
//   and was not stopped, it searches `roots` (hidden files as the state
//   shows them); hiding it stops a running search, which then shows
//   "Stopped" until Rescan. In a tool tab the tab's busy flag follows the
//   search and the tab's stop action stops it.
// - The Keep menu shows only with groups and no search running; the footer
//   likewise. Move to Trash is disabled with nothing marked or while a group
//   has every copy marked ("Keep at least one copy in each group").
// - Moving asks first (the state's prompter), then looks at the disk again
//   off the main thread (DuplicateFinder::recheck): nothing moves from a
//   group whose kept copies all changed, a marked copy that changed stays.
//   The rest go to the Trash, recorded in the journal; the moved copies
//   leave the list, and the notice "Duplicates" offers Undo once, which
//   puts them back through the journal and searches again while the tab is
//   open. While a move runs, the list and the toolbar take no input.
// Main thread; the state outlives it.
class DuplicatesView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kNoticeSeconds = 6;

    DuplicatesView(AppState& app, QList<QUrl> roots, PaneSide source, std::function<bool()> isOpen,
                   DuplicatesModel::Setup setup = {}, QWidget* parent = nullptr);
    ~DuplicatesView() override;

    // Each root's last path component ("/" for the root folder), joined
    // with ", ".
    static QString rootsText(const QList<QUrl>& roots);
    // A row's folder: below the first root that holds it, that root's name
    // and the rest of the path ("Photos/2024/Trip"); else the folder's path
    // with the home folder written "~".
    static QString relativeFolder(const QUrl& file, const QList<QUrl>& roots, const QString& home);
    // "3 groups · 6 MB can be freed"; empty while searching or without
    // groups.
    QString summaryText() const;

    // Marks every copy but the rule's keeper of each group, replacing any
    // marks set by hand.
    void keep(DuplicateFinder::KeepRule rule);
    void unmarkAll();
    // The Keep menu's entries: the three rules, a separator, "Unmark all".
    void keepMenu(MenuModel& menu);
    // Shows the copy in the source pane: closes a pane tool shown there,
    // takes the pane's tab to the copy's folder, selects the copy once it is
    // listed and makes that pane the active one.
    void showInPane(const DuplicateFile& file);
    // Asks, then moves the marked copies (the footer's button).
    QCoro::Task<> askToMove();
    // Re-checks and moves without asking.
    QCoro::Task<> moveMarkedToTrash();
    // Takes a move back through the journal.
    QCoro::Task<> undoTrash(JournalEntry entry);

    DuplicatesModel& model() const { return *model_; }
    const QList<QUrl>& roots() const { return roots_; }
    ToolHero& hero() const { return *hero_; }
    ThemeText& summary() const { return *summary_; }
    ThemedMenuButton& keepButton() const { return *keep_; }
    SheetButton& stopButton() const { return *stop_; }
    SheetButton& rescanButton() const { return *rescan_; }
    QStackedWidget& content() const { return *content_; }
    ThemeText& statusLabel() const { return *status_; }
    ProgressTrack& progress() const { return *progress_; }
    ToolEmptyState& stoppedState() const { return *stopped_; }
    ToolEmptyState& emptyState() const { return *empty_; }
    DuplicateGroupList& list() const { return *list_; }
    QWidget& footer() const { return *footer_; }
    ThemeText& markedLabel() const { return *marked_; }
    SheetButton& moveButton() const { return *move_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Footer;

    void refresh();
    void setMoving(bool moving);
    void notify(const QString& text, bool failed, std::optional<JournalEntry> undo = std::nullopt);
    static QCoro::Task<> ask(QPointer<DuplicatesView> view);
    static QCoro::Task<> move(QPointer<DuplicatesView> view);
    static QCoro::Task<> undo(QPointer<DuplicatesView> view, QPointer<AppState> app, std::function<bool()> isOpen,
                              QList<QUrl> roots, JournalEntry entry);

    AppState& app_;
    const QList<QUrl> roots_;
    const PaneSide source_;
    std::function<bool()> isOpen_;
    DuplicatesModel* model_;
    DuplicateListModel* rows_;
    DuplicateListDelegate* delegate_;
    ToolTabJob* job_;
    ToolHero* hero_;
    ThemeText* summary_;
    ThemedMenuButton* keep_;
    SheetButton* stop_;
    SheetButton* rescan_;
    QStackedWidget* content_;
    QWidget* scanningPage_;
    ThemeText* status_;
    ProgressTrack* progress_;
    ToolEmptyState* stopped_;
    ToolEmptyState* empty_;
    DuplicateGroupList* list_;
    QWidget* footer_;
    ThemeText* marked_;
    SheetButton* move_;
    bool moving_ = false;
};

} // namespace tarnwick
