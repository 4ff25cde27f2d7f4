#pragma once

#include "ui/menus/PickerField.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarnwick {

// A compact field that shows the title of the selected option and opens a
// menu of all options, the selected ones checked; choosing one sets the
// selection and announces it.
//
// Contract:
// - The title is that of the first option equal to the selection, shown
//   localised; empty when none is. Every option equal to it is checked.
// - Without a fixed width and without `fill` the field hugs its title,
//   paddings and chevrons; with either, the chevrons stay at its trailing
//   edge and the title at its leading one.
// - Disabled (itself or an ancestor) it is drawn at half opacity and takes
//   no clicks.
// Main thread.
class ThemedPicker : public ThemedMenuButton {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString title;  // untranslated
    };

    static constexpr double kHorizontalPadding = 8;
    static constexpr double kVerticalPadding = 4;
    static constexpr double kSpacing = 6;
    static constexpr double kChevronWidth = PickerField::kChevronWidth;

    ThemedPicker(QList<Option> options, QVariant selection, QWidget* parent = nullptr);
    ThemedPicker(QList<Option> options, QVariant selection, ThemedMenu& menu, QWidget* parent = nullptr);

    const QVariant& selection() const { return selection_; }
    void setSelection(const QVariant& selection);
    // Options that change with what they offer (the storages on the shelf).
    void setOptions(QList<Option> options);
    // A fixed width; none hugs the content.
    void setFieldWidth(std::optional<int> width);
    // Stretches to the width it is given.
    void setFill(bool fill);

    // The localised title of the selection, empty when no option holds it.
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A menu choice set the selection.
    void selectionChanged(const QVariant& selection);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fillMenu(MenuModel& model);
    void updatePolicy();

    QList<Option> options_;
    QVariant selection_;
    std::optional<int> width_;
    bool fill_ = false;
};

} // namespace tarnwick
