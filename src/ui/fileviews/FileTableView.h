#pragma once

#include "core/panes/PaneSide.h"
#include "core/theme/ListScale.h"
#include "ui/fileviews/FileTableModel.h"
#include "platform/time/Clock.h"
#include "ui/filelist/FileListEditor.h"
#include "ui/fileviews/InlineRenameField.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QTableView;

namespace tarnwick {

class AppState;
class Defaults;
class FieldChoicePicker;
class FileContextMenuHost;
class FileTableModel;
class MediaMetaCell;
class MediaTableChrome;
class NameCell;
class TabModel;
class TableColumnMemory;
class ThemedPopover;
struct FieldDefinition;

// The declarative tables a pane shows while the setting `classicFileList`
// is on: the file table in the list mode, the image, video and document
// tables in the images, video and slides modes. The tab's displayItems
// (FileTableModel of the kind) in a QTableView whose cells are painted by
// the name, tag, size, media (MediaMetaCell) and field cells, with the
// selection, keys, shading and double click of MediaTableChrome, the
// column memory of the kind's name ("list", "images", "video", "slides")
// and the pane's file menus.
//
// Contract:
// - Metrics, from the state's listFontSize and listRowSpacing at every
//   rebuild (`fontSize`, `spacing`, `rowHeight`); the rows are `rowHeight`
//   tall and the cells read the ListScale of the icon size, F and S.
// - Selection goes to the tab (setSelectionFromTable) and comes back from
//   it under a guard; a click on a fixed column's header writes the tab's
//   sortOrder (the same column again flips its direction), field and media
//   columns do not sort.
// - A media cell is one per row's URL and column, made when first painted
//   and kept while the URL is listed, so a rewritten file shows its old
//   facts until the new ones are read; it repaints its row when they come.
// - A click on a text field's cell starts the tab's field edit, and a
//   FileListEditor lies over that cell while the tab edits it (Return
//   stores, Escape cancels, leaving stores only while still the edited
//   cell); a click on a choice field's cell opens the choice popover. The
//   parent row's field cells take no click.
// - A row drags its file out (FileGridView::dragData); files dropped on a
//   folder row that is no package go into it, elsewhere into the tab's
//   drop folder (TabModel::dropFolderURL).
// - The tab's rename shows an InlineRenameField over the name.
// Main thread.
class FileTableView : public QWidget {
    Q_OBJECT
public:
    FileTableView(AppState& app, PaneSide side, FileTableKind kind, QWidget* parent = nullptr,
                  std::shared_ptr<Clock> typingClock = Clock::system());
    ~FileTableView() override;

    // Whether panes show these tables: `classicFileList`, off when absent.
    static bool enabled(const Defaults& defaults);
    // The name the kind's column widths are remembered under.
    static QString tableName(FileTableKind kind);

    // F: 10 up to 10 points, else at most 18, to the nearest half point.
    static double fontSize(double listFontSize);
    // S: -8 at -8 or below, else at most 16, to the nearest point.
    static double spacing(double listRowSpacing);
    // H: round(max(icon, 1.3 × F)) + 8 + S.
    static double rowHeight(double iconSize, double fontSize, double spacing);

    // Shows the tab (none: nothing) with row icons `iconSize` points wide.
    void setTab(TabModel* tab, double iconSize);
    TabModel* tab() const { return tab_; }
    PaneSide side() const { return side_; }

    QTableView& table() const;
    FileTableModel& model() const { return *model_; }
    const MediaTableChrome& chrome() const { return *chrome_; }
    ListScale scale() const { return scale_; }
    // The cell under the pointer (row, column); -1s when none.
    std::pair<int, int> hoveredCell() const { return hovered_; }
    // The open editor of a field cell, the choice popover, the rename field.
    FileListEditor* fieldEditor() const { return fieldEditor_; }
    ThemedPopover* choicePopover() const { return picker_; }
    InlineRenameField* renameField() const { return renameField_; }

    // The row of the item with that URL in the table; none when not shown.
    std::optional<int> rowOf(const QUrl& url) const;
    // The media cell of a row and media column, made now when not yet.
    MediaMetaCell& mediaCell(int row, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Table;
    class Delegate;
    friend class Table;
    friend class Delegate;

    void watchTab();
    void relayout();
    void selectionFromTab();
    void selectionFromTable();
    void sortOrderFromTab();
    void headerClicked(int column);
    void cellClicked(int row, int column);
    void setHovered(int row, int column);
    void syncFieldEditor();
    void openChoices(int row, const FieldDefinition& field);
    void renamingChanged();
    void placeEditors();
    NameCell& nameCell(int row);
    void forgetUnlistedMediaCells();

    AppState& app_;
    const PaneSide side_;
    QPointer<TabModel> tab_;
    double iconSize_ = 16;
    ListScale scale_;
    Table* table_;
    FileTableModel* model_;
    MediaTableChrome* chrome_;
    TableColumnMemory* memory_;
    FileContextMenuHost* menus_;
    QList<QMetaObject::Connection> tabWatch_;
    bool syncing_ = false;
    std::pair<int, int> hovered_{-1, -1};
    QHash<QUrl, NameCell*> nameCells_;
    QHash<std::pair<QUrl, int>, MediaMetaCell*> mediaCells_;
    QPointer<FileListEditor> fieldEditor_;
    QString fieldEditorKey_;
    QWidget* pickerAnchor_;
    ThemedPopover* picker_ = nullptr;
    QPointer<InlineRenameField> renameField_;
};

} // namespace tarnwick
