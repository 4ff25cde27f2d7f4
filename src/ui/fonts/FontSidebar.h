#pragma once

#include "ui/fonts/FontNamingField.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QListView;
class QProgressBar;

namespace tarnwick {

class AppState;
class FolderActions;
class FontAddFlow;
class ThemedPopover;
class FontManagerState;
class FontSidebarDelegate;
class FontSidebarModel;
class MenuModel;

// The font manager's left column: its rows (FontSidebarModel, drawn by
// FontSidebarDelegate) at their full height, 10 points above and below,
// then the Add button and, while the library scans, a small busy bar.
//
// Contract:
// - A left click on a row selects its section (FontManagerState::select);
//   on a depth-0 folder's chevron it folds or unfolds the folder's
//   subfolders instead. Headings take no clicks.
// - A right click (or Meta+click) on a collection, a folder or the single
//   files opens its menu (FolderActions); other rows have none.
// - The Add button opens the add menu (the state's addMenu) in a popover
//   on its right, shown while addMenu holds; closing it by itself (a
//   click elsewhere, Escape) clears addMenu.
// - While a name is being typed, its field lies over the naming row; it
//   stays the same field while the rows are built again (a scan ending),
//   so the typing keeps its focus and nothing is committed by that.
// - The rows draw again when the current section or the theme changes.
// Main thread.
class FontSidebar : public QWidget {
    Q_OBJECT
public:
    FontSidebar(FontManagerState& state, AppState& app, QWidget* parent = nullptr);
    ~FontSidebar() override;

    FontSidebarModel& rows() const { return *model_; }
    QListView& list() const { return *list_; }
    QAbstractButton& addButton() const { return *add_; }
    QProgressBar& busy() const { return *busy_; }
    FolderActions& actions() const { return *actions_; }
    FontAddFlow& addFlow() const { return *flow_; }
    ThemedPopover& addPopover() const { return *popover_; }
    // The inline name field; none while nothing is named.
    FontNamingField* namingField() const { return field_; }
    // The context menu of the row at `row`: empty for a row without one.
    void rowMenu(MenuModel& menu, int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNaming();
    void fitRows();
    void clicked(QPoint at);
    void showLook();

    FontManagerState& state_;
    std::unique_ptr<FolderActions> actions_;
    FontSidebarModel* model_;
    QListView* list_;
    FontSidebarDelegate* delegate_;
    QAbstractButton* add_;
    QProgressBar* busy_;
    FontAddFlow* flow_;
    ThemedPopover* popover_;
    QPointer<FontNamingField> field_;
};

} // namespace tarnwick
