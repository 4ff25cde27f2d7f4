#pragma once

#include "files/selection/SelectRule.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

namespace tarnwick {

class AdvancedSelectModel;
class AppState;
class StripText;
class ThemedPicker;

// The advanced selection as a sheet: the rule's condition, filters and
// action in three sections, "Matches: N of M" beside Close and Apply.
//
// Contract:
// - 480 × 520 on the theme's base colour. Every control writes the rule at
//   once; the footer follows the rule and the target tab.
// - On every showing it takes the state's pending rule once (the "+" and
//   "-" keys leave one) and shows it.
// - Apply and Return set the target tab's selection and close; Close and
//   Ctrl+Escape close and change nothing (SheetDismissKey).
// Main thread.
class AdvancedSelectSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 520;
    static constexpr int kLabelWidth = 96;

    explicit AdvancedSelectSheet(AppState& app, QWidget* parent = nullptr);

    AdvancedSelectModel& model() const { return *model_; }
    ThemedPicker& fieldPicker() const { return *field_; }
    ThemedPicker& matchPicker() const { return *match_; }
    ThemedPicker& targetPicker() const { return *target_; }
    ThemedPicker& actionPicker() const { return *action_; }
    QLineEdit& textField() const { return *text_; }
    QCheckBox& caseBox() const { return *case_; }
    QLineEdit& minField() const { return *min_; }
    QLineEdit& maxField() const { return *max_; }
    QLineEdit& daysField() const { return *days_; }
    const StripText& footer() const { return *footer_; }
    QAbstractButton& applyButton() const { return *apply_; }
    QAbstractButton& closeButton() const { return *close_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showRule();
    void edit(const std::function<void(SelectRule&)>& change);
    void dismiss();

    AdvancedSelectModel* model_;
    ThemedPicker* field_;
    ThemedPicker* match_;
    QLineEdit* text_;
    QCheckBox* case_;
    ThemedPicker* target_;
    QLineEdit* min_;
    QLineEdit* max_;
    QLineEdit* days_;
    ThemedPicker* action_;
    StripText* footer_;
    QAbstractButton* close_;
    QAbstractButton* apply_;
};

} // namespace tarnwick
