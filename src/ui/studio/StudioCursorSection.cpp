/*
 * Builds two sliders bound to the model's style, stacked in the common card column.
 */
#include "ui/studio/StudioCursorSection.h"

#include "capture/studio/StudioModel.h"
#include "ui/studio/StudioBinding.h"
#include "ui/studio/StudioCardColumn.h"
#include "ui/studio/StudioSlider.h"

#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;

StudioCursorSection::StudioCursorSection(StudioModel& model, QWidget* parent)
    : QWidget(parent)
    , size_(new StudioSlider(u"Size"_s, StudioBinding::style(model, &StudioStyle::cursorScale), 1, 3))
    , smoothing_(new StudioSlider(u"Smoothing"_s, StudioBinding::style(model, &StudioStyle::cursorSmoothing), 0, 1))
{
    QVBoxLayout& column = studioCardColumn(*this);
    column.addWidget(size_);
    column.addWidget(smoothing_);
    // Refreshes both sliders on every style change, whichever control made it, so a value set
    // elsewhere does not leave them showing an old one.
    connect(&model, &StudioModel::styleChanged, this, [this] {
        size_->refresh();
        smoothing_->refresh();
    });
}

} // namespace tarnwick
