#pragma once

#include <QWidget>

class QBoxLayout;

namespace tarnwick {

// A comparison and its "WHAT CHANGED" panel, in a row (the panel 300 wide
// on the right, the comparison taking the rest) or in a column (the
// comparison at least 160 tall when compact, else 220, ideally 260 or 400,
// taking the height left; the panel 100 to 220 tall under it), 12 apart.
// Main thread.
class VisualDiffSplit : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;
    static constexpr int kPanelWidth = 300;
    // The comparison's ideal height in the column form.
    static constexpr int kViewerHeight = 400;
    static constexpr int kCompactViewerHeight = 260;

    VisualDiffSplit(QWidget* comparison, QWidget* panel, QWidget* parent = nullptr);

    bool isRow() const { return row_; }
    void setForm(bool row, bool compact);

    // In the column form: the comparison's ideal height, the spacing and
    // the panel's own height within its bounds.
    QSize sizeHint() const override;

private:
    QWidget* comparison_;
    QWidget* panel_;
    QBoxLayout* layout_;
    bool row_ = true;
    bool compact_ = false;
};

} // namespace tarnwick
