#pragma once

#include "core/journal/JournalEntry.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;

namespace tarnwick {

class AppState;
class JournalListModel;
class OperationJournal;
class PaneEmptyState;
class PaneModel;
class StripButton;

// The operation journal shown in a pane in place of its list: a header
// strip (symbol, "Operation Journal", the count of all entries, a search
// field, "Clear…" and "Close"), a divider, and the entries newest first in
// day groups, or the empty state ("No operations yet", or "No matches" for
// a search). A click on an entry expands or collapses its path lines; the
// entry under the pointer offers "Show" and, when it can be undone, "Undo"
// ("Put Back" for the Trash). It reads the state's journal and redraws on
// every change of it or of the theme; it moves no files itself.
//
// Contract:
// - Show: the first of the entry's paths that exists (a trashed item's
//   former place; else `to`, then `from`) is shown in the pane's active
//   tab, selected once listed; failing that, the first whose folder exists
//   is opened; both close the journal. With neither, the failed notice
//   "These files are no longer there.".
// - Undo runs the journal's undo with the Trash (owner write added for a
//   folder that lacks it) off the main thread, one at a time per entry;
//   "Undone" with the entry's summary and every tab refreshed, or "Couldn't
//   undo" with the reason. A synchronisation's undo stays disabled.
// - Clear… asks through the state's prompter and only empties the list.
// - Escape and "Close" run `close`.
// Main thread only.
class JournalView : public QWidget {
    Q_OBJECT
public:
    JournalView(AppState& app, PaneModel& pane, std::function<void()> close, QWidget* parent = nullptr);
    ~JournalView() override;

    QLineEdit& searchField() const { return *search_; }
    QListView& list() const { return *list_; }
    JournalListModel& model() const { return *model_; }
    QLabel& countLabel() const { return *count_; }
    StripButton& clearButton() const { return *clear_; }
    StripButton& closeButton() const { return *close_; }
    PaneEmptyState& emptyState() const { return *empty_; }
    // The buttons over the hovered row; hidden while no entry is hovered.
    QWidget& rowButtons() const { return *rowButtons_; }
    StripButton& showButton() const { return *show_; }
    StripButton& undoButton() const { return *undo_; }

    void showInPane(const JournalEntry& entry);
    void showFirstThere(const QStringList& candidates, const QHash<QString, bool>& there);
    void undo(const JournalEntry& entry);
    // Asks whether to clear the list, and clears it when told to.
    void askToClear();
    // The entry under the pointer, as the pointer would set it.
    void setHovered(const std::optional<QUuid>& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void restyle();
    void placeRowButtons();
    static QCoro::Task<> runUndo(QPointer<JournalView> view, QPointer<AppState> app, JournalEntry entry);
    static QCoro::Task<> runClear(QPointer<JournalView> view, QPointer<AppState> app,
                                  QPointer<OperationJournal> journal);

    AppState& app_;
    PaneModel& pane_;
    std::function<void()> close_action_;
    QWidget* header_;
    class GlyphImage* symbol_;
    QLabel* title_;
    QLabel* count_;
    QWidget* searchBox_;
    QLineEdit* search_;
    StripButton* clear_;
    StripButton* close_;
    QListView* list_;
    JournalListModel* model_;
    PaneEmptyState* empty_;
    QWidget* rowButtons_;
    StripButton* show_;
    StripButton* undo_;
    QSet<QUuid> undoing_;
};

} // namespace tarnwick
