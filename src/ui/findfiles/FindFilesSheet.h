#pragma once

#include "core/files/FileItem.h"
#include "ui/findfiles/FindFilesForm.h"

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTableView;

namespace tarnwick {

class AppState;
class DeckExpandRow;
class DeckField;
class DeckFooter;
class DeckMainButton;
class FindFilesFormRow;
class FindFilesResultsModel;
class FileSearchRunner;
class TabModel;
class ThemeText;
class ToolEmptyState;
class ToolTab;
class ToolTabHeader;

// The Find Files tool: a form that edits a file search (name masks or
// words or an expression, text inside, the folder's switches and "More
// conditions"), the hits of the app's one search runner, and the footer
// with the status, Feed to Panel and Search/Stop. As a sheet (no tool) it
// is 720 × 560 with form rows that stack when narrow; in a tool tab it uses
// the deck: the tab's header, the two fields side by side, the folder card
// with its switches and the hits, scrolling together when the pane is too
// small for all of them at their size (the list keeps kLeastResultRows
// rows), above the deck footer.
//
// Contract:
// - The search covers the folder of `searchTab`: the tool's source tab
//   while it exists, else the active pane's active tab. Start hands the
//   query and that folder to the runner (a running search is replaced);
//   Return in the name or text field starts afresh even while one runs;
//   the Search/Stop button (Return elsewhere while the tool is in front)
//   stops a running search, else starts.
// - The runner owns the hits: closing the view leaves a search running,
//   and a new view shows its state. The runner's refusal shows under the
//   form until a start is accepted.
// - Seeds: the sheet takes the state's pending seed of its kind each time
//   it shows; the tab takes its tool's seed when shown and whenever the
//   tool's seed revision changes. A seed fills the form (FindFilesForm)
//   and starts a search at once.
// - Double-clicking hits reveals the first of them in result order in the
//   search tab (its folder, history kept, selected once listed) and
//   dismisses. Feed to Panel lists every hit in a pane: in a tool tab in
//   the tool's folder tab (ToolTabs::browsingTab), the tool tab staying;
//   else in the tool's host tab or the other pane's active tab, then
//   dismisses.
// - The name field takes the focus each time the view shows.
// Main thread; the state outlives it.
class FindFilesSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 560;
    // In a tab: the height of a hit's row, and the rows the list keeps
    // however short the pane.
    static constexpr int kTabRowHeight = 30;
    static constexpr int kLeastResultRows = 4;

    // `tool` is the hosting tool tab; none for the sheet over the window.
    FindFilesSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    ~FindFilesSheet() override;

    const FindFilesForm& form() const { return form_; }
    bool inTab() const { return !tool_.isNull(); }
    TabModel* searchTab() const;

    void startSearch();
    void toggleSearch();
    // Reveals the first hit, in result order, among `urls`.
    void open(const QSet<QUrl>& urls);
    void reveal(const FileItem& item);
    void feedToPanel();
    void close();
    void applySeed(const QString& text);
    void takePendingSeed();
    void takeTabSeed();
    QString statusLine() const;

    QLineEdit& nameEditor() const { return *nameEditor_; }
    QLineEdit& textEditor() const { return *textEditor_; }
    // The sheet's three rows; empty in a tab.
    const QList<FindFilesFormRow*>& rows() const { return rows_; }
    DeckField* nameField() const { return nameField_; }
    ThemeText* allWordsNote() const { return allWordsNote_; }
    DeckExpandRow& moreConditions() const { return *more_; }
    ThemeText& errorLabel() const { return *error_; }
    QWidget& errorRow() const { return *errorRow_; }
    ThemeText& folderLabel() const { return *folder_; }
    QTableView& results() const { return *table_; }
    FindFilesResultsModel& resultsModel() const { return *model_; }
    QStackedWidget& resultsStack() const { return *stack_; }
    ToolEmptyState& idleState() const { return *idle_; }
    ToolEmptyState& searchingState() const { return *searching_; }
    ThemeText& statusLabel() const { return *status_; }
    QAbstractButton& feedButton() const { return *feed_; }
    QAbstractButton& searchButton() const { return *search_; }
    // None in a tab.
    QAbstractButton* closeButton() const { return close_; }
    ToolTabHeader* header() const { return header_; }
    // What scrolls in a tab; none in the sheet.
    QScrollArea* page() const { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSheet();
    void buildTab();
    QWidget* buildResults();
    QWidget* moreConditionsContent(double spacing);
    QWidget* check(const QString& caption, const char* name, bool SearchQuery::*field);
    QWidget* numberField(const QString& caption, const char* name, QString SearchQuery::*field);
    void submitOnReturn(QLineEdit& editor);
    void refresh();
    void refreshFolder();
    void refreshFields();
    void applyCompact();

    AppState& app_;
    FileSearchRunner& runner_;
    QPointer<ToolTab> tool_;
    FindFilesForm form_;
    double paneWidth_ = 800;

    QLineEdit* nameEditor_ = nullptr;
    QLineEdit* textEditor_ = nullptr;
    QList<FindFilesFormRow*> rows_;
    DeckField* nameField_ = nullptr;
    DeckField* textField_ = nullptr;
    ThemeText* allWordsNote_ = nullptr;
    DeckExpandRow* more_ = nullptr;
    QWidget* errorRow_ = nullptr;
    ThemeText* error_ = nullptr;
    ThemeText* folder_ = nullptr;
    ThemeText* folderName_ = nullptr;
    FindFilesResultsModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    ToolEmptyState* idle_ = nullptr;
    ToolEmptyState* searching_ = nullptr;
    ThemeText* status_ = nullptr;
    QAbstractButton* feed_ = nullptr;
    QAbstractButton* search_ = nullptr;
    QAbstractButton* close_ = nullptr;
    ToolTabHeader* header_ = nullptr;
    DeckFooter* footer_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* folderCard_ = nullptr;
    QBoxLayout* folderSplit_ = nullptr;
    ThemeText* folderCaption_ = nullptr;
    QWidget* folderSwitches_ = nullptr;
    QWidget* formBlock_ = nullptr;
    QWidget* resultsBlock_ = nullptr;
    QPointer<TabModel> watchedTab_;
    QMetaObject::Connection tabWatch_;
    QPointer<QObject> focusTask_;
};

} // namespace tarnwick
