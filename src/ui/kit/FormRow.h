#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class ThemeText;

// A labelled row of a tool's form: the title in a 60-point label column
// beside the control, or, where the form is compact, the title above it.
//
// Contract (points):
// - The title is passed in English and shown localized, looked up again
//   each time the row is shown; content font 12, the theme's tracking,
//   dim ink, wrapped without a line limit.
// - Side by side (FormCompactKey false where the row stands): the label
//   column is 60 wide even for an empty title, then 8 of spacing, so the
//   control always starts 68 from the row's leading edge (FormIndent's
//   indent). Label and control line up as `alignment` says: their tops,
//   their vertical centres, or, for `firstBaseline`, the label's first line
//   centred on the control's first line (its height up to two of the
//   label's lines).
// - Stacked (compact): the title line over the control, 4 apart, as wide
//   as the row; an empty title leaves only the control.
// - The row follows the flag as it changes and when it is placed under
//   another container.
// The row takes the control. Main thread.
class FormRow : public QWidget {
    Q_OBJECT
public:
    enum class Alignment { firstBaseline, top, center };

    static constexpr int kLabelWidth = 60;
    static constexpr int kSpacing = 8;
    static constexpr int kStackedSpacing = 4;

    FormRow(const QString& title, Alignment alignment, QWidget* control, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    ThemeText& label() const { return *label_; }
    QWidget* control() const { return control_; }
    bool isStacked() const { return stacked_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    int firstLineOffset() const;

    QString title_;
    Alignment alignment_;
    ThemeText* label_;
    QWidget* control_;
    bool stacked_ = false;
    bool laidOut_ = false;
};

} // namespace tarnwick
