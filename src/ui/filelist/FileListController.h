#pragma once

#include "core/panes/PaneSide.h"
#include "ui/fileviews/LiveFilterKeys.h"
#include "core/panes/TabModel.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/filelist/FileListCell.h"
#include "ui/filelist/FileListColumn.h"
#include "ui/filelist/FileListLayout.h"
#include "ui/filelist/FileListState.h"

#include <QAbstractTableModel>
#include <QMimeData>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <memory>

#include <functional>
#include <optional>
#include <utility>
#include <vector>


namespace tarnwick {

class Defaults;
class FileListEditor;
class MenuModel;
class FileListTableView;
struct RowContext;

// One page of the table file list: the table of one tab in one layout, and
// the model behind it. The controller is the table's data source: its rows
// are the rows of the last state it reloaded (positions into the tab's
// listing, shared, never copied), its columns those of the layout under
// the pane side's column preferences.
//
// Contract:
// - `update` applies each new state: a new tab, another listing, a changed
//   look (scale, icon size, theme, dark) or changed field values reset the
//   model; anything else refreshes in place, telling `dataChanged` for the
//   rows it concerns (each row on its own) and only for those on screen.
// - The table's selection and its header's sort column are reported to the
//   tab (`setSelectionFromTable`, `setSortOrder`); the tab's selection and
//   sort order come back through the next state and are put on the table
//   under guards, so neither direction echoes the other. The model never
//   sorts: the rows arrive sorted, the header only shows the indicator.
// - Each tab's scroll position is kept when the page shows another tab and
//   restored when it comes back.
// - Main thread only. The tab and the application state are held weakly.
class FileListController : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column preferences and remembered widths are read from `defaults`.
    explicit FileListController(Defaults& defaults, QObject* parent = nullptr);
    ~FileListController() override;

    // Builds the page's table once, right after the controller is made; the
    // page's owner shows it.
    FileListTableView& makeTable();
    // Applies a new state; `side` names the column preferences. Rebuilt
    // columns start shown, and AppNotifier::tableColumnsChanged tells of them.
    void update(AppState& app, TabModel& tab, PaneSide side, FileListLayout layout, const FileListState& state);
    // Gives every column the width of the column with the same identifier
    // in `table`, where they differ.
    void adoptColumnWidths(const FileListTableView& table);
    // Deletes the table, which leaves its parent; so does deleting the
    // controller.
    void tearDown();

    FileListTableView* table() const { return table_; }
    // The pane side of the last state applied.
    PaneSide side() const { return side_; }
    // The layout of the installed columns; none before the first update.
    const std::optional<FileListLayout>& layout() const { return layout_; }
    const std::optional<FileListState>& state() const { return state_; }
    // The rows the table shows: replaced only together with a reset.
    const DisplayRows& items() const { return items_; }
    const QList<FileListColumn>& columns() const { return columns_; }

    // The row height of a scale: max(icon, 1.3 × font) to the nearest
    // point, plus 8, plus the spacing (never below −8).
    static int rowHeight(const ListScale& scale);

    // The room between two columns' contents. A header section is its
    // column's width plus this much; the cell draws inside the column's width
    // and half the room on each side of it.
    static constexpr int kIntercellSpacing = 17;
    // The width of a column, without the room beside it.
    int columnWidth(int section) const;

    // The rows whose item URL is in `urls`, ascending. The rows' index of
    // URLs is made on the first look-up of fewer URLs than half the rows (a
    // big folder's on the global thread pool, the caller waiting) and kept
    // until the rows change, so each key that moves the selection looks up
    // only the rows it names.
    std::vector<qsizetype> rowIndexes(const QSet<QUrl>& urls) const;

    // Keyboard and mouse, as the table hands them over.
    //
    // A key the list acts on itself: Return and Enter open the
    // selection, Space previews it, Escape clears a filter, Home, End, Page
    // Up and Page Down move a keyboard cursor (Shift extends from an
    // anchor), "+" and "*" select by pattern and invert, "-" deselects by
    // pattern only as the first key typed, and a letter, a digit, ".", "_"
    // or "-" goes to the tab's filter (typing filters) or to type-to-select.
    // False: the table handles the key.
    bool handleKeyDown(const QKeyEvent& event);
    enum class KeyMove { home, end, pageUp, pageDown };
    void moveKeyCursor(KeyMove move, bool extending);
    // Every press in the list makes its pane the active one.
    void activatePane();
    // Whether a plain single press at (row, column, x in the table) may
    // start a rename: the window is active and the table has the focus, the
    // row (not the parent row, not inside an archive, none being renamed)
    // was already the only selected row, and the press lies on the name's
    // text, past its icon.
    bool clickStartsRename(int row, int column, int x) const;
    // Renames the row's item after the double-click interval and 50 ms,
    // unless a press or key comes first or the selection, the active side
    // or the window moved on.
    void scheduleRename(int row);
    void cancelRename();
    bool renamePending() const { return renameTimer_.isActive(); }
    // A single press in a text field's cell starts editing its value.
    void handleSingleClick(int row, int column);
    // A double click: edits a comment in its column, does nothing in a
    // field's, else opens the selection when the row is part of it, the
    // row alone when not.
    void openClicked(int row, int column);
    // Whether the row is the parent-folder row.
    bool isParentRow(int row) const;

    // What the cell of a row and column shows, for the row as its delegate
    // sees it (selected, in a pane with or without the focus). Working it
    // out starts what the cell waits for, once per file version: the media
    // facts of a media column (shown as "…" until they come, "—" when the
    // file gives none) and the thumbnail of an icon above 20 points; when
    // one arrives, its row is drawn again.
    FileListCell cell(const QModelIndex& index, const RowContext& row) const;

    // The cell under the pointer; (−1, −1) for none. A change draws the
    // comment and field cells of the rows it leaves and enters again, whose
    // empty cells show "+" while the pointer is over them.
    void setHovered(int row, int column);
    std::pair<int, int> hovered() const { return hovered_; }

    // Column fitting. A column the table gains, other than the name and the
    // tags, without a width stored for the layout, waits for a fit until a
    // listing with rows other than the parent row arrives (a media column
    // also until the facts of the rows on screen are in); then it takes its
    // fitting width, and the columns are fitted to the list's width. A
    // column still at its automatic width (none stored: the user never
    // dragged it) grows to the fitting width of the rows on screen whenever
    // they ask for more, so a first folder of folders leaves no sizes cut.
    void fitPendingColumns();
    const QSet<QString>& pendingFits() const { return needsFit_; }
    // Which rows a fit measures: every row (the media columns: those on
    // screen or with known facts), or only those on screen.
    enum class FitRows { all, onScreen };
    // The width the content of a column's rows asks for, measured in the
    // fonts its cells draw with: the rows of a text column, the rows on
    // screen or with known facts of a media column, the name within what the
    // list leaves it; 26 for tags. The size and date columns take at least
    // the width of the widest text they can show ("999.9 MB", a date).
    // Nothing is loaded for it.
    double fittingWidth(const FileListColumn& column, int section, FitRows rows = FitRows::all) const;
    // The same for the column at a section; its current width for a section
    // without a column.
    double fittingWidth(int section) const;
    // Whether the media facts a column of the item's kind shows are known.
    bool hasMediaInfo(const FileItem& item, const FileListColumn& column) const;

    // The one inline editor on screen, while the tab edits a row's name,
    // comment or field value (its renaming, editingComment or editingField):
    // laid over that cell, kept across states for the same edit (with its
    // text, selection and focus), replaced for another and gone when the
    // tab edits nothing. It writes the tab's draft as it changes; Return,
    // Escape or losing the focus end the edit once, committed through the
    // state (rename) or the tab (comment, field) or cleared, and then the
    // table takes the focus back.
    FileListEditor* activeEditor() const;

    // The header's column menu, for a right click or a Meta click at a
    // point of the header: every column the layout offers and every extra
    // column, by title with case ignored ("Color Tag" for the tag column),
    // ticked when shown and enabled but for the name; then Hide “Title” of
    // the clicked column (enabled for a built-in or added column other
    // than the name) and Unhide All (enabled while any is hidden). Nothing
    // without a layout or a window.
    void headerMenu(MenuModel& menu, QPoint at);
    // A column's title in that menu; none for an id the table lacks.
    std::optional<QString> columnTitle(const QString& id) const;
    // Edits of the side's preferences for the layout: each reads them,
    // changes them, saves them and posts ListColumnPrefs::changed with the
    // key, on which every list of that key (this one too) rebuilds its
    // columns; hiding the column the list sorts by sorts it by name.
    void toggleColumn(const QString& id);
    void hideColumn(const QString& id);
    void unhideAllColumns();
    // The table's columns in their order on screen become the order kept.
    void saveColumnOrder();
    // The key of the column preferences ("left.list"); empty before the
    // first update.
    QString columnPrefsKey() const;

    // Dragging out of the list. A row drags its file: a local file as its
    // URL, an entry inside an archive as its URL under the archive-entry
    // type too, each with the marker of our own drags; the parent row and
    // a file behind a saved server drag nothing. A collapsed sequence row
    // drags all its frames. None when no row drags anything.
    QMimeData* dragData(const std::vector<qsizetype>& rows) const;
    // While a drag out of the table runs (dragWillBegin to dragDidEnd) a
    // state that would reload the table is kept back (`reloadPending`) and
    // applied when it ends, with the state's selection. A drag whose end is
    // never told is ended 20 seconds after its start on the state's clock
    // once no mouse button is down.
    void dragWillBegin();
    void dragDidEnd();
    bool dragging() const { return dragging_; }
    bool reloadPending() const { return reloadPending_; }
    int dragSerial() const { return dragSerial_; }
    static constexpr std::chrono::seconds kDragEndCheck{20};
    // A double click that moved on a row: selects the row alone unless it
    // is selected, and drags the selection.
    void beginRowDrag(int row);

    // Dropping on the list, at a point of the table's viewport. The folder
    // row under the point (not a package, not the parent row) is the drop
    // row, kept as the tab's dropHover; elsewhere the target is the tab's
    // drop folder. The action follows the tab's folder and the drag's
    // origin: into a ZIP archive copy, into another archive none; on a
    // server, a server entry moves (Ctrl copies) and anything else copies;
    // elsewhere a server entry copies, our own drag moves (Ctrl copies), and
    // a drag from another application shows its files (link), copies with
    // Ctrl and moves with Shift.
    Qt::DropAction validateDrop(QPoint at, const QMimeData& data, Qt::KeyboardModifiers modifiers);
    // Hands the drop to PaneDrop::drop with the URLs it carries (archive
    // entries, then server entries, replace the file URLs); false when it
    // carries none or the tab is gone.
    bool acceptDrop(QPoint at, const QMimeData& data, Qt::KeyboardModifiers modifiers);
    // The drag left the table without dropping.
    void dragLeft();

    // The data source.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void installColumns(FileListLayout layout, const QList<FieldDefinition>& fields);
    void rebuildColumns();
    // A header drag: kept when the name stays first, else moved back.
    void columnMoved(int oldVisual, int newVisual);
    void editColumnPrefs(const std::function<void(ColumnPrefs&, const QStringList&)>& edit);
    QStringList catalogueIDs() const;
    // The value of an extra column that asks the disk, read once per
    // column and file on a low-priority pool; its cells are drawn again
    // when it comes.
    void loadExtraValue(const QString& column, const FileItem& item) const;
    void extraValueArrived(const QString& key, const QString& column, const QUrl& url);
    void reloadAll();
    // The held-back reload of the last state, once a drag has ended.
    void applyPendingReload();
    // The drop row under a point: a folder row's index, else none.
    std::optional<qsizetype> dropRow(QPoint at) const;
    static QCoro::Task<> endDragLater(QPointer<FileListController> controller, std::shared_ptr<Clock> clock,
                                      int serial);
    // The table's palette in the theme's colours (the header is drawn by its
    // TableHeaderView, styled by the list's column memory).
    void applyLook();
    // Tells the table of the cells of `rows` (those of the columns `where`
    // accepts; all without it) that are on screen.
    void refreshCells(const std::vector<qsizetype>& rows,
                      const std::function<bool(const FileListColumn&)>& where = {});
    void applySelection(const QSet<QUrl>& urls, bool reveal);
    void syncSortIndicator(const QList<SortDescriptor>& order);
    void restoreScroll(std::optional<int> offset);
    // The rows of the refresh in place: those on screen whose look the
    // change from `old` to `now` touched.
    std::vector<qsizetype> changedRows(const FileListState& old, const FileListState& now) const;
    std::vector<qsizetype> tableSelectedRows() const;
    void buildRowIndex() const;
    // The table's reports.
    void selectionFromTable();
    void sortFromHeader(int section, Qt::SortOrder order);
    // The inline editor of the state's edit, made, kept, placed or gone.
    void syncEditor();
    void placeEditor();
    FileListEditor* makeEditor(const QString& key, const FileItem& item);
    void finishEdit(const QString& key, bool commit);
    void refocusTableSoon();
    // Keeps a column the user resizes within its limits.
    void clampColumn(int section, int size);
    // The cells' faces for the state's scale and theme, made at each reload.
    struct CellFonts {
        QFont name;    // the content font, tracked
        QFont detail;  // sizes and media values, tracked
        QFont plain;   // comments, extra values and dates
        QFont content; // custom-field values
        QFont hint;    // the "+" of an empty cell
    };
    void makeCellFonts();
    // A media column's text and tool tip; `load` starts the read of facts
    // not known yet.
    struct MediaValue {
        QString text;
        QString toolTip;
    };
    MediaValue mediaValue(const FileItem& item, const FileListColumn& column, bool load) const;
    MediaValue imageValue(const FileItem& item, ImageField field, bool load) const;
    MediaValue videoValue(const FileItem& item, VideoField field, bool load) const;
    MediaValue docValue(const FileItem& item, DocField field, bool load) const;
    // The placeholder of facts not known: "—" once read, else "…", and the
    // read is started.
    MediaValue unknownMedia(const FileItem& item, FileListColumn::Kind kind, bool load) const;
    void loadMediaInfo(const FileItem& item, FileListColumn::Kind kind) const;
    void requestThumbnail(const FileItem& item, double size) const;
    void mediaInfoArrived(const QString& key, const QUrl& url);
    void thumbnailArrived(const QUrl& url);
    void nameCell(FileListCell& cell, const FileItem& item, const RowContext& row) const;
    void commentCell(FileListCell& cell, const FileItem& item, int section, const RowContext& row) const;
    void fieldCell(FileListCell& cell, const FileItem& item, const FileListColumn& column, int section,
                   const RowContext& row) const;
    void showAddHint(FileListCell& cell, bool shown) const;
    // The rows on screen, as a half-open range; empty when none is.
    std::pair<qsizetype, qsizetype> visibleRows() const;
    double listWidth() const;
    double nameFittingWidth(const FileListColumn& column, int section, double measured) const;
    // Whether a waiting column is fitted now: at once but for a media
    // column, which waits while facts of rows on screen are being read and
    // keeps its width when no row has facts.
    enum class FitReadiness { ready, waiting, keep };
    FitReadiness fitReadiness(const FileListColumn& column) const;
    // Grows the columns at their automatic width that the rows on screen
    // ask more of.
    void refitAutomaticColumns();
    QString displayText(const FileItem& item, const FileListColumn& column) const;

    Defaults& defaults_;
    FileListTableView* table_ = nullptr;
    QPointer<AppState> app_;
    QPointer<TabModel> tab_;
    PaneSide side_ = PaneSide::left;
    std::optional<FileListLayout> layout_;
    QList<FileListColumn> columns_;
    std::optional<FileListState> state_;
    DisplayRows items_;
    // URL hashes of items_ with their rows, sorted; made on the first look-up
    // after a reload.
    mutable std::vector<std::pair<size_t, qsizetype>> rowIndex_;
    mutable bool rowIndexBuilt_ = false;
    QHash<QUuid, int> scrollPositions_;
    bool syncingSelection_ = false;
    bool syncingSort_ = false;
    // The controller lays the header's sections out itself.
    bool movingSections_ = false;
    // The sort key and direction the header shows.
    std::optional<std::pair<QString, bool>> shownSort_;
    // Input state: the typed keys (type-to-filter and type-select, made
    // anew for another state or side), the keyboard cursor of the
    // last Home/End/Page move (trusted while the table's selection is still
    // what that move selected) and the pending click-to-rename.
    std::optional<LiveFilterKeys> filterKeys_;
    std::optional<int> keyCursor_;
    std::optional<int> keyAnchor_;
    std::optional<std::vector<qsizetype>> keySelection_;
    QTimer renameTimer_;
    QUrl renameURL_;
    // The inline editor and the key of what it edits ("rename:" and the
    // path, "comment:" and the path, "field:" the path, ":" and the id).
    QString editorKey_;
    QPointer<FileListEditor> editor_;
    // Cells: their faces, the hovered cell, the media-info keys read and
    // being read, and the thumbnails asked for (path, bucket and date).
    CellFonts fonts_;
    std::pair<int, int> hovered_{-1, -1};
    mutable QSet<QString> metaResolved_;
    mutable QSet<QString> metaLoading_;
    mutable QSet<QString> thumbnailsAsked_;
    // Columns waiting for a fit, by identifier.
    QSet<QString> needsFit_;
    // A drag out of this table.
    bool dragging_ = false;
    bool reloadPending_ = false;
    int dragSerial_ = 0;
};

} // namespace tarnwick
