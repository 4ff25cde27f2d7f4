#pragma once

#include "ui/compare/CompareSheetText.h"

#include <QWidget>

#include <memory>

class QListView;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class CompareEntryDelegate;
class CompareEntryListModel;
class CompareFilterTiles;
class CompareFolderModel;
class DeckMainButton;
class DeckMenu;
class DeckPair;
class DeckSecondaryButton;
class DeckSwitchRow;
class SmallCheck;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// The folder comparison in a tool tab: the two folder cards, the
// not-compared note, the entry list of the selected group (so results show
// at the window's first size), the filter tiles, the options with "Compare
// again" and the paths' disclosure, the "Synchronize direction" card, the
// log card, and the footer with Stop or Close, its status and
// "Synchronize"; the head shows the phase and the number of differences.
//
// Contract:
// - The first show compares; hiding the page (another tab in front)
//   cancels nothing; the tab's Stop stops the comparison and a sync or an
//   undo (CompareFolderModel::stop). Anything running makes the tab busy.
// - The list is one QListView over the group with one delegate; its side
//   columns are 180 points wide on pages wider than 900, else 104; narrow,
//   the header and the side columns go and the sizes join the detail line.
//   Before a result only the header shows; while a first comparison runs,
//   the progress line; an empty group says why.
// - Return is Synchronize while the tab is in front and it is enabled.
// Main thread; the state and the tool outlive it.
class ComparePage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 20;
    static constexpr double kCompactSpacing = 16;
    // The list scrolls within this height on the page.
    static constexpr int kListHeight = 520;

    ComparePage(AppState& app, ToolTab& tool, QWidget* parent = nullptr);
    ~ComparePage() override;

    CompareFolderModel& model() const { return *model_; }
    ToolDeckScaffold& deck() const { return *deck_; }
    ThemeText& leftName() const { return *leftName_; }
    ThemeText& rightName() const { return *rightName_; }
    ThemeText& leftParent() const { return *leftParent_; }
    DeckSecondaryButton& pathsButton() const { return *paths_; }
    QWidget& pathsBox() const { return *pathsBox_; }
    SmallCheck& showIdenticalBox() const { return *showIdentical_; }
    SmallCheck& includeHiddenBox() const { return *includeHidden_; }
    SmallCheck& checkContentsBox() const { return *checkContents_; }
    DeckSecondaryButton& againButton() const { return *again_; }
    CompareFilterTiles& tiles() const { return *tiles_; }
    ThemeText& notComparedNote() const { return *notCompared_; }
    QWidget& columnHeader() const { return *columnHeader_; }
    ThemeText& headerLeft() const { return *headerLeft_; }
    ThemeText& headerRight() const { return *headerRight_; }
    QWidget& progressRow() const { return *progressRow_; }
    ThemeText& progressText() const { return *progressText_; }
    QWidget& messageRow() const { return *messageRow_; }
    ThemeText& messageText() const { return *messageText_; }
    QListView& list() const { return *list_; }
    CompareEntryListModel& rows() const { return *rows_; }
    CompareEntryDelegate& delegate() const { return *delegate_; }
    DeckMenu& directionMenu() const { return *direction_; }
    DeckSwitchRow& mirrorRow() const { return *mirror_; }
    ThemeText& previewSummary() const { return *preview_; }
    ThemeText& newerWarning() const { return *newer_; }
    ThemeText& lockedWarning() const { return *locked_; }
    DeckSecondaryButton& undoButton() const { return *undo_; }
    QWidget& logCard() const { return *logCard_; }
    ThemeText& logText() const { return *log_; }
    DeckSecondaryButton& footerButton() const { return *footerButton_; }
    ThemeText& footerStatus() const { return *footerStatus_; }
    DeckMainButton& syncButton() const { return *sync_; }
    double paneWidth() const { return paneWidth_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* folders();
    QWidget* paths();
    QWidget* folderCard(const QString& side, ThemeText*& name, ThemeText*& parent);
    QWidget* options();
    QWidget* entryList();
    QWidget* syncControls();
    DeckMenu* directionMenu(const CompareSheetText::SideNames& names);
    QWidget* buildLog();
    QWidget* footer();
    void follow();
    void followList();
    void followFooter();
    void fitList();
    void footerAction();

    std::unique_ptr<CompareFolderModel> model_;
    ToolTabJob* job_;
    ToolDeckScaffold* deck_;
    double paneWidth_ = 800;
    bool showPaths_ = false;
    ThemeText* leftName_ = nullptr;
    ThemeText* rightName_ = nullptr;
    ThemeText* leftParent_ = nullptr;
    ThemeText* rightParent_ = nullptr;
    DeckSecondaryButton* paths_ = nullptr;
    QWidget* pathsBox_ = nullptr;
    ThemeText* leftPath_ = nullptr;
    ThemeText* rightPath_ = nullptr;
    SmallCheck* showIdentical_ = nullptr;
    SmallCheck* includeHidden_ = nullptr;
    SmallCheck* checkContents_ = nullptr;
    DeckSecondaryButton* again_ = nullptr;
    CompareFilterTiles* tiles_ = nullptr;
    ThemeText* notCompared_ = nullptr;
    QWidget* columnHeader_ = nullptr;
    ThemeText* headerLeft_ = nullptr;
    ThemeText* headerRight_ = nullptr;
    QWidget* progressRow_ = nullptr;
    ThemeText* progressText_ = nullptr;
    QWidget* messageRow_ = nullptr;
    QWidget* messageSymbol_ = nullptr;
    ThemeText* messageText_ = nullptr;
    QListView* list_ = nullptr;
    CompareEntryListModel* rows_ = nullptr;
    CompareEntryDelegate* delegate_ = nullptr;
    DeckMenu* direction_ = nullptr;
    QVBoxLayout* syncStack_ = nullptr;
    CompareSheetText::SideNames menuNames_;
    DeckSwitchRow* mirror_ = nullptr;
    ThemeText* preview_ = nullptr;
    ThemeText* newer_ = nullptr;
    ThemeText* locked_ = nullptr;
    DeckSecondaryButton* undo_ = nullptr;
    QWidget* logCard_ = nullptr;
    ThemeText* log_ = nullptr;
    DeckSecondaryButton* footerButton_ = nullptr;
    ThemeText* footerStatus_ = nullptr;
    DeckMainButton* sync_ = nullptr;
};

} // namespace tarnwick
