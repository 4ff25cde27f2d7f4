#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class Motion;
class DeckMainButton;
class FieldsSheetModel;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;

// The fields editor in a tool tab: the head with the number of fields, a
// folder card naming the folder (cut in the middle) and the explanation,
// the empty card or one card per field (name, type menu, remove; a choice
// field's options with their swatches), the dashed "Add field" button and
// the footer with Cancel, the status or the last save's error, and "Save
// fields".
//
// Contract:
// - Compact (under 470 points): a 40-point folder tile and "Add field" at
//   radius 14; otherwise 46 and 18.
// - Adding and removing fields fades the page in over 0.12 s, at once
//   with reduced motion; options change at once.
// - A save's error shows in the danger colour, selectable, in place of
//   "Values stay on the files"; a folder notice of the model shows there
//   while there is no error.
// Main thread; the model and the tool outlive the page.
class FieldsToolPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMilliseconds = 120;

    // `motion` tells whether the desktop asks for less motion.
    FieldsToolPage(AppState& app, ToolTab& tool, FieldsSheetModel& model, std::function<void()> dismiss,
                   Motion& motion, QWidget* parent = nullptr);

    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    QWidget& folderTile() const { return *tile_; }
    ThemeText& folderName() const { return *folder_; }
    ThemeText& explanation() const { return *explanation_; }
    QWidget& emptyCard() const { return *empty_; }
    QList<QWidget*> cards() const;
    QAbstractButton& addFieldButton() const { return *addField_; }
    // The dashed frame's corner radius before the theme's mapping.
    double addFieldRadius() const;
    ThemeText& status() const { return *status_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    DeckMainButton& saveButton() const { return *save_; }
    // Whether the last change of the fields faded in.
    bool animatedLastChange() const { return animated_; }

private:
    void rebuild();
    QWidget* card(int field);
    void fillOptions(QWidget& block, int field);
    void refresh();
    void applyCompact();

    FieldsSheetModel& model_;
    std::function<void()> dismiss_;
    Motion& motion_;
    ToolDeckScaffold* scaffold_ = nullptr;
    QWidget* tile_ = nullptr;
    ThemeText* folder_ = nullptr;
    ThemeText* explanation_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* cardsHolder_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    QAbstractButton* addField_ = nullptr;
    ThemeText* status_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    DeckMainButton* save_ = nullptr;
    int shownCount_ = -1;
    bool animated_ = false;
};

} // namespace tarnwick
