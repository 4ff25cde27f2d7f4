/*
 * Arranges a title and a control in one of two layouts, chosen by the compact flag read where the
 * row stands. Changes of flag or placement both lead to `relayout`, which builds a new layout only
 * when the mode differs, and moves the same label and control between layouts rather than making
 * them anew.
 */
#include "ui/kit/FormRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PlacementWatch.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {

FormRow::FormRow(const QString& title, Alignment alignment, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , alignment_(alignment)
    , label_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                            .wraps = true},
                           localized(title), this))
    , control_(control)
{
    control_->setParent(this);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    followPlacement(*this, [this] { relayout(); });
    relayout();
}

void FormRow::showEvent(QShowEvent* event)
{
    // `title_` keeps the English key, so a language change shows at the next show.
    label_->setText(localized(title_));
    QWidget::showEvent(event);
}

int FormRow::firstLineOffset() const
{
    const double line = QFontMetricsF(label_->styledFont()).height();
    // With a label line of 16, a control 24 high gives an offset of 4; one 100 high is capped at
    // 32 and gives 8, so the label stays by its first line.
    const double controlLine = std::min(double(control_->sizeHint().height()), 2 * line);
    // A control lower than the label's line would give a negative offset; it becomes 0.
    return int(std::lround(std::max(0.0, (controlLine - line) / 2)));
}

void FormRow::relayout()
{
    const bool stacked = ViewEnvironment::value<FormCompactKey>(*this);
    // `stacked_` starts false, so without `laidOut_` a row that begins side by side would match it
    // and never get a layout.
    if (laidOut_ && stacked == stacked_)
        return;
    laidOut_ = true;
    stacked_ = stacked;
    // A widget holds one layout at a time, so the old one must go first. Its items and nested
    // column go with it, but the label and control belong to the row and stay.
    delete layout();

    if (stacked_) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kStackedSpacing);
        // Undoes the fixed 60 of the side-by-side form, which would otherwise still hold the label
        // narrow.
        label_->setMinimumWidth(0);
        label_->setMaximumWidth(QWIDGETSIZE_MAX);
        if (title_.isEmpty()) {
            // Hidden and left out of the column, so no spacing is kept above the control.
            label_->hide();
        } else {
            column->addWidget(label_);
            label_->show();
        }
        column->addWidget(control_);
        return;
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    label_->setFixedWidth(kLabelWidth);
    // The stacked form may have hidden an empty label; shown again, it holds its column open.
    label_->show();
    switch (alignment_) {
    case Alignment::center:
        row->addWidget(label_, 0, Qt::AlignVCenter);
        row->addWidget(control_, 1, Qt::AlignVCenter);
        break;
    case Alignment::top:
        row->addWidget(label_, 0, Qt::AlignTop);
        row->addWidget(control_, 1, Qt::AlignTop);
        break;
    case Alignment::firstBaseline: {
        // The label gets a column of its own so the offset can be its top margin; the stretch
        // below keeps it at the top of a tall row.
        auto* labelColumn = new QVBoxLayout;
        labelColumn->setContentsMargins(0, firstLineOffset(), 0, 0);
        labelColumn->setSpacing(0);
        labelColumn->addWidget(label_);
        labelColumn->addStretch(1);
        row->addLayout(labelColumn);
        row->addWidget(control_, 1, Qt::AlignTop);
        break;
    }
    }
    // A control that cannot grow to the row's width stays at the leading
    // edge: the room it leaves goes here, not around the label and it.
    row->addStretch(0);
}

} // namespace tarnwick
