#pragma once

#include "files/rename/RenameRule.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QListView;
class QSpinBox;

namespace tarnwick {

class AppState;
class BatchRenameSheetModel;
class SheetField;
class StripText;
class ThemedPicker;

// The batch rename as a sheet: the rule editor on the left under the title
// and the summary, the striped preview on the right, Reset, Cancel and
// "Rename N" below.
//
// Contract:
// - 860 × 560 on the theme's base colour; the editor column 360 wide and
//   scrolling. Every control writes the rule (or the inside-folders mode)
//   at once; the summary, the preview and the buttons follow.
// - "What to rename" is there only while folders are among the items; the
//   steppers and the Separator row only while numbering is on; the range
//   fields are disabled while Only is off. Notes show while their option
//   is on.
// - Reset is enabled while the rule is not the default one; Rename while
//   any row changes. Rename and Return apply (the model renames, stores the
//   rule and closes); Cancel and Ctrl+Escape close and store nothing.
// - The first showing prepares the model once.
// Main thread.
class BatchRenameSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 860;
    static constexpr int kHeight = 560;
    static constexpr int kEditorWidth = 360;
    static constexpr int kLabelWidth = 70;

    explicit BatchRenameSheet(AppState& app, QWidget* parent = nullptr);

    BatchRenameSheetModel& model() const { return *model_; }
    const StripText& summary() const { return *summary_; }
    QListView& preview() const { return *preview_; }
    QAbstractButton& resetButton() const { return *reset_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    QAbstractButton& renameButton() const { return *rename_; }
    QWidget& whatSection() const { return *what_; }
    QCheckBox& insideBox() const { return *inside_; }
    QCheckBox& folderNameBox() const { return *folderName_; }
    QCheckBox& onlyBox() const { return *only_; }
    QLineEdit& rangeFromField() const { return *rangeFrom_; }
    QLineEdit& rangeToField() const { return *rangeTo_; }
    QLineEdit& findField() const { return *find_; }
    QLineEdit& replaceField() const { return *replace_; }
    QCheckBox& regexBox() const { return *regex_; }
    QCheckBox& caseBox() const { return *case_; }
    QLineEdit& prefixField() const { return *prefix_; }
    QLineEdit& suffixField() const { return *suffix_; }
    QCheckBox& numberBox() const { return *number_; }
    QSpinBox& startStepper() const { return *start_; }
    QSpinBox& digitsStepper() const { return *digits_; }
    QWidget& separatorRow() const { return *separatorRow_; }
    QLineEdit& separatorField() const { return *separator_; }
    ThemedPicker& casePicker() const { return *caseMode_; }
    QLineEdit& extensionField() const { return *extension_; }
    SheetField& rangeRow() const { return *rangeRow_; }
    SheetField& numbersRow() const { return *numbersRow_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* editorColumn();
    QWidget* previewColumn();
    void edit(const std::function<void(RenameRule&)>& change);
    // Puts the rule and the mode into every control and note.
    void showState();
    void dismiss();

    BatchRenameSheetModel* model_;
    bool prepared_ = false;
    StripText* summary_ = nullptr;
    QListView* preview_ = nullptr;
    QAbstractButton* reset_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    QAbstractButton* rename_ = nullptr;
    QWidget* what_ = nullptr;
    SheetField* whatRow_ = nullptr;
    QCheckBox* inside_ = nullptr;
    SheetField* baseRow_ = nullptr;
    QCheckBox* folderName_ = nullptr;
    SheetField* rangeRow_ = nullptr;
    QCheckBox* only_ = nullptr;
    QLineEdit* rangeFrom_ = nullptr;
    QLineEdit* rangeTo_ = nullptr;
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QCheckBox* regex_ = nullptr;
    QCheckBox* case_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* suffix_ = nullptr;
    SheetField* numbersRow_ = nullptr;
    QCheckBox* number_ = nullptr;
    QSpinBox* start_ = nullptr;
    QSpinBox* digits_ = nullptr;
    QWidget* separatorRow_ = nullptr;
    QLineEdit* separator_ = nullptr;
    ThemedPicker* caseMode_ = nullptr;
    QLineEdit* extension_ = nullptr;
};

} // namespace tarnwick
