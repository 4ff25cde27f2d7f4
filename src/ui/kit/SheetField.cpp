/*
 * Lays a form field out in a regular or a compact form and swaps between them. relayout reads the
 * flag from the environment, discards the old layout and builds a new one around the same widgets;
 * arrangeControls does the same one level down, inside controlBox_, for a line or a stack of
 * controls. A change of flag or placement leads to relayout, while a resize touches only the inner
 * arrangement, and only in compact form.
 */
#include "ui/kit/SheetField.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PlacementWatch.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

ThemeText::Style dim(double size, bool wraps)
{
    return {.size = size, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = wraps};
}

} // namespace

SheetField::SheetField(const QString& title, const std::optional<QString>& note, int labelWidth,
                       QList<QWidget*> controls, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , labelWidth_(labelWidth)
    , label_(new ThemeText(dim(12, true), localized(title), this))
    , controlBox_(new QWidget(this))
    , controls_(std::move(controls))
{
    if (note)
        note_ = new ThemeText(dim(10, true), localized(*note), this);
    for (QWidget* control : controls_)
        control->setParent(controlBox_);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    followPlacement(*this, [this] { relayout(); });
    relayout();
}

// Measures the controls as if side by side, whatever their present arrangement, so the answer does
// not flip once they are stacked. Controls 80, 60 and 40 wide need 180 plus two gaps of 10, so
// 200.
int SheetField::controlsWidth() const
{
    int width = 0;
    // The width each control is laid out at, fixed sizes included.
    for (const QWidget* control : controls_)
        width += control->sizeHint().expandedTo(control->minimumSize()).boundedTo(control->maximumSize()).width();
    // The lower bound of 0 keeps an empty list from counting a gap of -10.
    return width + kControlSpacing * int(std::max<qsizetype>(0, controls_.size() - 1));
}

void SheetField::arrangeControls(bool stacked)
{
    // Resizing asks again and again, so an arrangement that already stands is kept. The check for
    // a layout lets the first call through, when the flag is still at its initial false.
    if (controlBox_->layout() && stacked == stackedControls_)
        return;
    stackedControls_ = stacked;
    delete controlBox_->layout();
    QBoxLayout* line = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(controlBox_))
                               : static_cast<QBoxLayout*>(new QHBoxLayout(controlBox_));
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(stacked ? kStackedControlSpacing : kControlSpacing);
    for (QWidget* control : controls_)
        line->addWidget(control, 0, stacked ? Qt::AlignLeft : Qt::AlignVCenter);
    line->addStretch(1);
}

void SheetField::relayout()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    // compact_ starts out false, so without laidOut_ a field that begins in the regular form would
    // not be built.
    if (laidOut_ && compact == compact_)
        return;
    laidOut_ = true;
    compact_ = compact;
    // Deleting a layout leaves its widgets alive, as they belong to their parent widget. It has to
    // go first, since a widget that still has a layout does not accept another.
    delete layout();
    arrangeControls(compact_ && controlsWidth() > width());

    // Compact, the controls take what width there is and stack when it is too little.
    controlBox_->setSizePolicy(compact_ ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (compact_) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // Lifts the fixed width that the regular form puts on the label.
        label_->setMinimumWidth(0);
        label_->setMaximumWidth(QWIDGETSIZE_MAX);
        label_->setVisible(!title_.isEmpty());
        if (!title_.isEmpty())
            column->addWidget(label_);
        column->addWidget(controlBox_);
        if (note_)
            column->addWidget(note_);
        return;
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    label_->setFixedWidth(labelWidth_);
    // The compact form hides the label of an empty title; here it has to show again to hold its
    // column open.
    label_->show();
    row->addWidget(label_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(controlBox_);
    if (note_)
        column->addWidget(note_);
    row->addLayout(column, 1);
}

void SheetField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (compact_)
        arrangeControls(controlsWidth() > width());
}

} // namespace tarnwick
