/*
 * Stacks a caption over a slider and ties the slider to one number of the style. The binding's
 * getter and setter are moved into the slider, so the row itself has no value to keep in step.
 */
#include "ui/studio/StudioSlider.h"

#include "ui/kit/SignalColors.h"
#include "ui/studio/StudioRowLabel.h"

#include <QVBoxLayout>

namespace tarnwick {

StudioSlider::StudioSlider(const QString& title, StudioStyleBinding<double> value, double lower, double upper,
                           ThemeSlider::Marks marks, QWidget* parent)
    : QWidget(parent)
    , title_(new StudioRowLabel(title))
    , slider_(new ThemeSlider({std::move(value.get), std::move(value.set)}, lower, upper, std::nullopt,
                              std::move(marks), {}, signalOrange()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(title_, 0, Qt::AlignLeft);
    column->addWidget(slider_);
}

// Asks for a repaint only; no value is passed.
void StudioSlider::refresh() { slider_->update(); }

} // namespace tarnwick
