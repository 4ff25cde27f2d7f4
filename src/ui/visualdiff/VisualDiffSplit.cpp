/*
 * Lays a comparison and its panel side by side or one above the other, and can switch between the
 * two at any time.
 */
#include "ui/visualdiff/VisualDiffSplit.h"

#include <QBoxLayout>

#include <algorithm>

namespace tarnwick {

VisualDiffSplit::VisualDiffSplit(QWidget* comparison, QWidget* panel, QWidget* parent)
    : QWidget(parent), comparison_(comparison), panel_(panel), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    layout_->addWidget(comparison_, 1);
    layout_->addWidget(panel_, 0);
    setForm(true, false);
}

// Each form must undo the other's limits. setFixedWidth() sets both the minimum and the maximum
// width, so the column form resets both, and the row form lifts the column's height limits.
void VisualDiffSplit::setForm(bool row, bool compact)
{
    row_ = row;
    compact_ = compact;
    constexpr int most = QWIDGETSIZE_MAX;
    if (row) {
        layout_->setDirection(QBoxLayout::LeftToRight);
        comparison_->setMinimumHeight(0);
        comparison_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        panel_->setMinimumHeight(0);
        panel_->setMaximumHeight(most);
        panel_->setFixedWidth(kPanelWidth);
        layout_->setStretch(0, 1);
        layout_->setStretch(1, 0);
    } else {
        layout_->setDirection(QBoxLayout::TopToBottom);
        comparison_->setMinimumHeight(compact ? 160 : 220);
        comparison_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        panel_->setMinimumWidth(0);
        panel_->setMaximumWidth(most);
        panel_->setMinimumHeight(100);
        panel_->setMaximumHeight(220);
        layout_->setStretch(0, 1);
        layout_->setStretch(1, 0);
    }
    updateGeometry();
}

QSize VisualDiffSplit::sizeHint() const
{
    const QSize laidOut = QWidget::sizeHint();
    if (row_)
        return laidOut;
    // Used only in the column form, where setForm() has set the bounds to 100 and 220: a panel
    // asking for 300 counts as 220, one asking for 60 as 100.
    const int panel = std::clamp(panel_->sizeHint().height(), panel_->minimumHeight(), panel_->maximumHeight());
    return {laidOut.width(), (compact_ ? kCompactViewerHeight : kViewerHeight) + kSpacing + panel};
}

} // namespace tarnwick
