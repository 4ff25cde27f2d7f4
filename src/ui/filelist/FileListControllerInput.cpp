// The half of FileListController that takes the list's keyboard and mouse:
// the keys the list acts on, type-to-select, the keyboard cursor of Home,
// End and the page keys, and the clicks that rename, edit and open.

#include "core/files/ArchiveSplit.h"
#include "core/panes/TabFields.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/opening/OpeningCommands.h"
#include "state/rename/RenameCommands.h"
#include "state/selection/SelectionCommands.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/kit/TextControls.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>

namespace tarnwick {
namespace {

// Caps Lock and the keypad (which stands for the Function key) count as none.
constexpr Qt::KeyboardModifiers kCommandTypeModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
// Shift is left out because Shift with Home, End or a page key extends the selection, while one of
// these three makes the list refuse those keys.
constexpr Qt::KeyboardModifiers kNonShiftModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The extra wait after the double-click interval before a slow second click
// renames.
constexpr int kRenameDelayMilliseconds = 50;

} // namespace

// A row outside the list, such as -1, answers false, so the caller needs no range check of its
// own.
bool FileListController::isParentRow(int row) const
{
    return row >= 0 && row < items_.size() && items_[row].isParentLink;
}

void FileListController::activatePane()
{
    if (app_ && app_->activeSide() != side_)
        app_->setActiveSide(side_);
}

bool FileListController::handleKeyDown(const QKeyEvent& event)
{
    // This comes before every guard, so that any key press reaching here calls off a rename still
    // waiting from a click, even when the key itself is not used.
    cancelRename();
    if (!app_ || !tab_)
        return false;
    // Typing belongs to a text field that has the focus (an inline editor).
    if (isTextObject(QApplication::focusWidget()))
        return false;
    if (tab_->fields().editingComment())
        return false;
    AppState& app = *app_;
    TabModel& tab = *tab_;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool commandType = modifiers & kCommandTypeModifiers;
    const bool nonShift = modifiers & kNonShiftModifiers;

    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Without a selection the key is handed back unused. Keypad Enter passes this test, since
        // its keypad modifier is not among those counted.
        if (commandType || tab.selection().isEmpty())
            return false;
        activatePane();
        // The list below is built from two iterators that must belong to the same set, so the
        // selection is held in a local one first.
        const QSet<QUrl> selection = tab.selection();
        app.opening().openSelection(QList<QUrl>(selection.cbegin(), selection.cend()), true);
        return true;
    }
    case Qt::Key_Space:
        // With a modifier held, Space leaves the switch and is offered to the filter keys like a
        // typed character.
        if (!commandType)
            return app.selection().spaceAction(tab, side_);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (nonShift)
            return false;
        const KeyMove move = event.key() == Qt::Key_Home   ? KeyMove::home
                             : event.key() == Qt::Key_End  ? KeyMove::end
                             : event.key() == Qt::Key_PageUp ? KeyMove::pageUp
                                                             : KeyMove::pageDown;
        moveKeyCursor(move, modifiers & Qt::ShiftModifier);
        return true;
    }
    default:
        break;
    }

    // Escape and the typed characters.
    return filterKeys_ && filterKeys_->handle(event, tab);
}

// Finds the cursor row, works out the target row from it, then selects everything between the
// target and an anchor. The cursor, the anchor and the rows selected are remembered for the next
// press, so that repeated Shift moves grow or shrink one run.
void FileListController::moveKeyCursor(KeyMove move, bool extending)
{
    if (!table_)
        return;
    const std::vector<qsizetype> current = tableSelectedRows();
    // The remembered cursor and anchor only hold while the table still has the selection this
    // method last made. After a click or any other change they are dropped and worked out afresh.
    if (keySelection_ != current) {
        keyCursor_.reset();
        keyAnchor_.reset();
    }
    bool valid = true;
    int cursor = 0;
    // Without a remembered cursor, the table's current row serves if it is selected, otherwise the
    // last selected row. The binary search relies on the selected rows being in ascending order.
    if (keyCursor_)
        cursor = *keyCursor_;
    else if (current.empty())
        valid = false;
    else
        cursor = table_->selectionModel()->currentIndex().isValid()
                         && std::ranges::binary_search(current, qsizetype(table_->selectionModel()->currentIndex().row()))
                     ? table_->selectionModel()->currentIndex().row()
                     : int(current.back());

    // The lower bound of 1 keeps the division below from dividing by zero. A viewport 600 high
    // with rows of 24 shows 25 rows and gives a page of 24, so one row stays in view as overlap;
    // with fewer than three rows visible a page is a single row.
    const int rowHeight = std::max(table_->verticalHeader()->defaultSectionSize(), 1);
    const int visible = table_->viewport()->height() / rowHeight;
    const int page = visible >= 3 ? visible - 1 : 1;
    const int count = int(items_.size());
    if (count == 0)
        return;
    const int last = count - 1;

    std::optional<int> target;
    // With nothing selected, or a cursor past the end of a list that has become shorter, End goes
    // to the last row and the other three keys to the first.
    if (!valid || cursor >= count) {
        target = move == KeyMove::end ? last : 0;
    } else {
        int next = cursor;
        switch (move) {
        case KeyMove::home: next = 0; break;
        case KeyMove::end: next = last; break;
        // Page moves stop at the ends: from row 10 with a page of 24, page up gives max(-14, 0),
        // which is row 0.
        case KeyMove::pageUp: next = cursor == 0 ? cursor : std::max(cursor - page, 0); break;
        case KeyMove::pageDown: next = cursor >= last ? cursor : std::min(cursor + page, last); break;
        }
        if (next != cursor)
            target = next;
    }
    // With rows 0 to 4 selected and the cursor on 0, Home leaves just row 0 selected. A press that
    // changes nothing returns before the pane is activated.
    if (!target) {
        // No move: without Shift a multiple selection collapses to the cursor.
        if (extending || current.size() < 2 || !valid)
            return;
        target = cursor;
    }

    activatePane();
    int anchor = *target;
    // The anchor is the end that stays put. With rows 3 to 7 selected, the cursor on 7 and no
    // remembered anchor, Shift+Home anchors at 3 and selects 0 to 3. A cursor inside the
    // selection, or a lone row, anchors at itself.
    if (extending && valid) {
        if (keyAnchor_)
            anchor = *keyAnchor_;
        else if (current.size() >= 2 && current.back() == cursor)
            anchor = int(current.front());
        else if (current.size() >= 2 && current.front() == cursor)
            anchor = int(current.back());
        else
            anchor = cursor;
    }
    keyAnchor_ = anchor;
    const int from = std::min(*target, anchor);
    const int to = std::max(*target, anchor);
    // The selection reaches the tab through the table's report of it.
    QItemSelection selection(index(from, 0), index(to, 0));
    // The table's own Shift+arrows extend from the anchor and go on from
    // the new row; the selection changes once, below.
    table_->setSelectionAnchor(index(anchor, 0));
    QItemSelectionModel* model = table_->selectionModel();
    // NoUpdate moves the current row without touching the selection; the select call then replaces
    // it, with Rows widening the column 0 range to whole rows.
    model->setCurrentIndex(index(*target, 0), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    std::vector<qsizetype> selected;
    for (int row = from; row <= to; ++row)
        selected.push_back(row);
    keySelection_ = selected;
    keyCursor_ = *target;
    table_->scrollTo(index(*target, 0));
}

// True when a click at `x`, in the table's coordinates, falls on the name of the one selected row
// while the table itself has the focus in an active window.
bool FileListController::clickStartsRename(int row, int column, int x) const
{
    if (!tab_ || !table_ || !table_->window()->isActiveWindow() || QApplication::focusWidget() != table_)
        return false;
    if (row < 0 || row >= items_.size() || items_[row].isParentLink)
        return false;
    if (ArchiveBrowser::split(tab_->url()) || tab_->renaming())
        return false;
    if (tableSelectedRows() != std::vector<qsizetype>{row})
        return false;
    if (column < 0 || column >= columns_.size() || columns_[column].kind != FileListColumn::Kind::name)
        return false;
    // The icon and its margin do not count as the name: with a cell starting at 40 and an icon of
    // 16, `x` must be more than 64.
    const double iconSize = state_ ? state_->iconSize : 16;
    const int cellLeft = table_->columnViewportPosition(column) + table_->viewport()->x();
    return x > cellLeft + iconSize + 8;
}

void FileListController::scheduleRename(int row)
{
    if (row < 0 || row >= items_.size())
        return;
    // The URL is kept, not the row, because the rows may be reordered before the timer fires.
    renameURL_ = items_[row].url;
    // A timer without a parent has not been set up yet. Connecting on every call would begin the
    // rename several times over.
    if (!renameTimer_.parent()) {
        renameTimer_.setParent(this);
        renameTimer_.setSingleShot(true);
        connect(&renameTimer_, &QTimer::timeout, this, [this] {
            if (!app_ || !tab_ || !table_)
                return;
            // The wait leaves time for the selection, the active side or the window to change, so
            // the conditions are tested again before renaming.
            if (tab_->selection() != QSet<QUrl>{renameURL_} || tab_->renaming() || app_->activeSide() != side_
                || !table_->window()->isActiveWindow())
                return;
            app_->renaming().beginRename(QList<QUrl>{renameURL_});
        });
    }
    // Starting a running timer restarts it, so the latest click counts. With a double-click
    // interval of 400 the wait is 450 milliseconds.
    renameTimer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval() + kRenameDelayMilliseconds);
}

void FileListController::cancelRename() { renameTimer_.stop(); }

void FileListController::handleSingleClick(int row, int column)
{
    if (!tab_ || row < 0 || row >= items_.size() || column < 0 || column >= columns_.size())
        return;
    const FileListColumn& clicked = columns_[column];
    if (clicked.kind != FileListColumn::Kind::field || items_[row].isParentLink)
        return;
    const auto* field = std::get_if<FieldDefinition>(&clicked.payload);
    // A choice field's list of choices comes with its popover.
    if (field && field->kind == FieldDefinition::Kind::text)
        tab_->beginFieldEdit(items_[row].url, field->id);
}

void FileListController::openClicked(int row, int column)
{
    if (!app_ || !tab_ || row < 0 || row >= items_.size())
        return;
    const FileItem& item = items_[row];
    // A column outside the list skips the special cases, and the row is opened as from any
    // ordinary cell.
    if (column >= 0 && column < columns_.size()) {
        const FileListColumn::Kind kind = columns_[column].kind;
        if (kind == FileListColumn::Kind::comment && !item.isParentLink) {
            // The draft is filled in first, so that it already holds the item's comment when
            // editing is switched on.
            tab_->fields().setCommentDraft(item.comment);
            tab_->fields().setEditingComment(item.url);
            return;
        }
        if (kind == FileListColumn::Kind::field)
            return;
    }
    activatePane();
    const QSet<QUrl>& selection = tab_->selection();
    // Opening a row that is part of the selection opens the whole selection; a row outside it is
    // opened alone.
    if (selection.contains(item.url)) {
        // In display order, as the rows show them.
        QList<QUrl> urls;
        for (const qsizetype selected : rowIndexes(selection))
            urls.append(items_[selected].url);
        app_->opening().openSelection(urls, false);
    } else {
        app_->opening().openSelection(QList<QUrl>{item.url}, false);
    }
}

} // namespace tarnwick
