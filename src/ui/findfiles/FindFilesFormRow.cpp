/*
 * Lays out a caption, a field and a set of options by hand, on one line or stacked. The choice
 * rests on the options' ideal width, which is measured afresh on each call, so it follows options
 * being shown or hidden. The height calculation and the placing make the same choice with the same
 * constants and must be changed together, or the row would be given a height its parts do not
 * match.
 */
#include "ui/findfiles/FindFilesFormRow.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"

#include <QEvent>

#include <algorithm>

namespace tarnwick {

FindFilesFormRow::FindFilesFormRow(const QString& label, QWidget* field, const QList<QWidget*>& options,
                                   QWidget* parent)
    : QWidget(parent)
    // A caption longer than its 78 points in some language shrinks a little
    // before it is cut.
    , label_(new ThemeText({.size = 12,
                            .tracking = true,
                            .ink = [] { return Theme::textDim().resolve(); },
                            .elide = Qt::ElideRight,
                            .leastScale = 0.85},
                           label, this))
    , field_(field)
    , options_(new QWidget(this))
    , flow_(new FlowLayout(kOptionSpacing, options_))
{
    // The field becomes a child of the row, so its geometry is in the row's coordinates and the
    // row deletes it.
    field_->setParent(this);
    flow_->setContentsMargins(0, 0, 0, 0);
    for (QWidget* option : options)
        flow_->addWidget(option);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a surrounding layout would not ask heightForWidth, and a stacked row would
    // not get its height from its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int FindFilesFormRow::optionsWidth() const
{
    int width = 0;
    int shown = 0;
    for (int index = 0; index < flow_->count(); ++index) {
        QWidget* option = flow_->itemAt(index)->widget();
        // isHidden is true only for an option hidden itself, so the options are also counted
        // before the row is on screen.
        if (!option || option->isHidden())
            continue;
        width += option->sizeHint().width();
        ++shown;
    }
    // Two shown options of 90 and 70 need 90 + 70 + 10 = 170; the max keeps the spacing at 0 when
    // none is shown.
    return width + std::max(0, shown - 1) * kOptionSpacing;
}

bool FindFilesFormRow::fitsWide(int width) const
{
    // With 170 for the options the limit is 78 + 8 + 220 + 8 + 170 = 484: a row 484 wide is wide,
    // one of 483 is stacked.
    return kLabelWidth + kGap + kFieldMinimum + kGap + optionsWidth() <= width;
}

QSize FindFilesFormRow::sizeHint() const
{
    // Never below the limit in fitsWide, so the preferred height is that of the wide arrangement.
    const int width = kLabelWidth + kGap + std::max(kFieldMinimum, field_->sizeHint().width()) + kGap + optionsWidth();
    return {width, heightForWidth(width)};
}

QSize FindFilesFormRow::minimumSizeHint() const
{
    // Stacked, the row is as narrow as its widest option or the field's least.
    const int width = std::max(field_->minimumSizeHint().width(), label_->minimumSizeHint().width());
    return {width, heightForWidth(width)};
}

int FindFilesFormRow::heightForWidth(int width) const
{
    if (fitsWide(width))
        return std::max({label_->sizeHint().height(), field_->sizeHint().height(), options_->sizeHint().height(),
                         flow_->heightForWidth(optionsWidth())});
    return label_->sizeHint().height() + kStackSpacing + field_->sizeHint().height() + kStackSpacing
           + flow_->heightForWidth(width);
}

void FindFilesFormRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool FindFilesFormRow::event(QEvent* event)
{
    // A check box shown or hidden, or restyled by a theme change, changes
    // what fits.
    if (event->type() == QEvent::LayoutRequest) {
        // The new hints are announced to the parent's layout, and the parts are placed at once
        // because no resize event follows when the row keeps its size.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void FindFilesFormRow::place()
{
    const int width = this->width();
    wide_ = fitsWide(width);
    const int labelHeight = label_->sizeHint().height();
    const int fieldHeight = field_->sizeHint().height();
    if (wide_) {
        const int options = optionsWidth();
        const int optionsHeight = flow_->heightForWidth(options);
        const int height = this->height();
        const auto centred = [height](int part) { return (height - part) / 2; };
        label_->setGeometry(0, centred(labelHeight), kLabelWidth, labelHeight);
        const int fieldLeft = kLabelWidth + kGap;
        // At the limit of 484 with 170 for the options, the field gets 484 − 86 − 8 − 170 = 220,
        // its least width; any further width goes to it.
        field_->setGeometry(fieldLeft, centred(fieldHeight), width - fieldLeft - kGap - options, fieldHeight);
        options_->setGeometry(width - options, centred(optionsHeight), options, optionsHeight);
        return;
    }
    int top = 0;
    label_->setGeometry(0, top, width, labelHeight);
    top += labelHeight + kStackSpacing;
    field_->setGeometry(0, top, width, fieldHeight);
    top += fieldHeight + kStackSpacing;
    options_->setGeometry(0, top, width, flow_->heightForWidth(width));
}

} // namespace tarnwick
