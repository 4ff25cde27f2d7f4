#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class FieldsSheetModel;
class SheetEmptyState;
class ThemeText;

// The fields editor as a sheet over the window, 560 × 460: the title and
// the explanation, a scrolling list of one card per field (name, Text or
// Choice, remove; a choice field's options with their swatches), and a
// footer with "Add Field", the last save's error, Cancel (Ctrl+Esc) and
// Save (Return). Nothing is disabled: Save refuses in the model.
// Main thread; the model outlives the form.
class FieldsSheetForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 460;

    FieldsSheetForm(FieldsSheetModel& model, std::function<void()> dismiss, QWidget* parent = nullptr);

    ThemeText& explanation() const { return *explanation_; }
    SheetEmptyState& emptyState() const { return *empty_; }
    // The cards in field order.
    QList<QWidget*> cards() const;
    QAbstractButton& addFieldButton() const { return *addField_; }
    ThemeText& errorLine() const { return *error_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    QAbstractButton& saveButton() const { return *save_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* card(int field);
    void fillOptions(QWidget& block, int field);
    void refresh();

    FieldsSheetModel& model_;
    std::function<void()> dismiss_;
    ThemeText* explanation_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    SheetEmptyState* empty_ = nullptr;
    QAbstractButton* addField_ = nullptr;
    ThemeText* error_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    QAbstractButton* save_ = nullptr;
};

} // namespace tarnwick
