#pragma once

#include "files/rename/RenameRule.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QListView;
class QSpinBox;

namespace tarnwick {

class AppState;
class BatchRenameSheetModel;
class DeckBadge;
class DeckExpandRow;
class DeckField;
class DeckMainButton;
class DeckSecondaryButton;
class DeckSwitchRow;
class EasedValue;
class PillSwitch;
class SmallCheck;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;

// The batch rename in a tool tab: the live preview card (the first row that
// changes, "Show all N" opening the whole list), the rule sections (the
// inside-folders and folder-name switches, Find & replace, Add to the name,
// and the Keep characters, Numbering and Letter case & extension sections),
// and the deck footer with Reset and "Rename N files".
//
// Contract:
// - Works on the tool's sources as its source tab lists them, through the
//   one BatchRenameSheetModel the sheet uses; every control writes the rule
//   (or the inside-folders mode) at once and the card and footer follow.
// - The first showing prepares the model once (stored inside-folders
//   choice, which sections start open).
// - The list is min(28 · rows + 8, 260) tall and opens and closes over
//   0.2 s, at once when the desktop asks for less motion.
// - The main button is enabled only while a row changes; it renames
//   through the state, which plans again on the disk at that moment, and
//   then closes the tab (SheetDismissKey). Reset is enabled while the rule
//   is not the default one and leaves the sections as they are.
// Main thread; the state and the tool outlive it.
class BatchRenamePage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 22;
    static constexpr double kCompactSpacing = 16;
    static constexpr int kListRow = 28;
    static constexpr int kListPadding = 8;
    static constexpr int kListCap = 260;
    static constexpr int kShowAllMilliseconds = 200;

    BatchRenamePage(AppState& app, ToolTab& tool, QWidget* parent = nullptr);
    ~BatchRenamePage() override;

    static int listHeight(qsizetype rows);

    BatchRenameSheetModel& model() const { return *model_; }
    ToolDeckScaffold& deck() const { return *deck_; }
    bool showAll() const { return showAll_; }
    void toggleShowAll();

    DeckBadge& badge() const { return *badge_; }
    ThemeText& nothingLabel() const { return *nothing_; }
    QWidget& featured() const { return *featured_; }
    ThemeText& featuredOld() const { return *featuredOld_; }
    ThemeText& featuredNew() const { return *featuredNew_; }
    ThemeText& hint() const { return *hint_; }
    QAbstractButton& showAllButton() const { return *showAllButton_; }
    QListView& list() const { return *list_; }
    QWidget& listBox() const { return *listBox_; }
    // How far the list is open, 0 to 1.
    double listReveal() const;

    DeckSwitchRow& insideRow() const { return *inside_; }
    DeckSwitchRow& folderNameRow() const { return *folderName_; }
    DeckField& findField() const { return *find_; }
    DeckField& replaceField() const { return *replace_; }
    SmallCheck& regexBox() const { return *regex_; }
    SmallCheck& caseBox() const { return *case_; }
    DeckField& prefixField() const { return *prefix_; }
    DeckField& suffixField() const { return *suffix_; }
    DeckExpandRow& rangeSection() const { return *rangeSection_; }
    DeckSwitchRow& keepRow() const { return *keep_; }
    QWidget& rangeFields() const { return *rangeFields_; }
    DeckField& rangeFromField() const { return *rangeFrom_; }
    DeckField& rangeToField() const { return *rangeTo_; }
    DeckExpandRow& numberingSection() const { return *numberingSection_; }
    DeckSwitchRow& numberRow() const { return *number_; }
    QWidget& steppers() const { return *steppers_; }
    QSpinBox& startStepper() const { return *start_; }
    QSpinBox& digitsStepper() const { return *digits_; }
    DeckField& separatorField() const { return *separator_; }
    DeckExpandRow& caseSection() const { return *caseSection_; }
    PillSwitch& casePills() const { return *casePills_; }
    DeckField& extensionField() const { return *extension_; }
    DeckSecondaryButton& resetButton() const { return *reset_; }
    DeckMainButton& renameButton() const { return *rename_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* previewCard();
    void addSections();
    QWidget* rangeContent();
    QWidget* numberingContent();
    QWidget* caseContent();
    QWidget* footer();
    void edit(const std::function<void(RenameRule&)>& change);
    void placeList();
    // Puts the rule, the mode and the preview into every control and text.
    void showState();

    BatchRenameSheetModel* model_;
    ToolDeckScaffold* deck_;
    bool prepared_ = false;
    bool showAll_ = false;
    EasedValue* listReveal_;

    DeckBadge* badge_ = nullptr;
    ThemeText* nothing_ = nullptr;
    QWidget* featured_ = nullptr;
    ThemeText* featuredOld_ = nullptr;
    ThemeText* featuredNew_ = nullptr;
    ThemeText* hint_ = nullptr;
    QAbstractButton* showAllButton_ = nullptr;
    QWidget* listBox_ = nullptr;
    QListView* list_ = nullptr;

    DeckSwitchRow* inside_ = nullptr;
    DeckSwitchRow* folderName_ = nullptr;
    DeckField* find_ = nullptr;
    DeckField* replace_ = nullptr;
    SmallCheck* regex_ = nullptr;
    SmallCheck* case_ = nullptr;
    DeckField* prefix_ = nullptr;
    DeckField* suffix_ = nullptr;
    DeckExpandRow* rangeSection_ = nullptr;
    DeckSwitchRow* keep_ = nullptr;
    QWidget* rangeFields_ = nullptr;
    DeckField* rangeFrom_ = nullptr;
    DeckField* rangeTo_ = nullptr;
    DeckExpandRow* numberingSection_ = nullptr;
    DeckSwitchRow* number_ = nullptr;
    QWidget* steppers_ = nullptr;
    QSpinBox* start_ = nullptr;
    QSpinBox* digits_ = nullptr;
    DeckField* separator_ = nullptr;
    DeckExpandRow* caseSection_ = nullptr;
    PillSwitch* casePills_ = nullptr;
    DeckField* extension_ = nullptr;
    DeckSecondaryButton* reset_ = nullptr;
    DeckMainButton* rename_ = nullptr;
};

} // namespace tarnwick
