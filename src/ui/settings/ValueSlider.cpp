/*
 * Joins a slider to a text label and keeps the two in step. The constructor wraps the caller's
 * setter, so a write through the slider stores the value and then refreshes the label; a change
 * from outside needs a call to refresh.
 */
#include "ui/settings/ValueSlider.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

#include <QEvent>
#include <QHBoxLayout>

namespace tarnwick {

ValueSlider::ValueSlider(ThemeSlider::Binding value, double lower, double upper, std::optional<double> step,
                         std::function<QString()> labelText, std::function<void()> dragEnded, int labelWidth,
                         QWidget* parent)
    : QWidget(parent)
    , label_(new ThemeText({.size = 11, .tracking = true, .ink = [this] {
                                QColor ink = Theme::textDim().resolve();
                                // The label dims with the slider.
                                if (!isEnabled())
                                    ink.setAlphaF(ink.alphaF() * 0.4f);
                                return ink;
                            }}))
    , labelText_(std::move(labelText))
{
    // The caller's setter is moved out first, since value.set is about to be replaced by the
    // wrapper that calls it.
    auto set = std::move(value.set);
    value.set = [this, set = std::move(set)](double candidate) {
        set(candidate);
        // Comes after the write, so that labelText can read the new value.
        refresh();
    };
    slider_ = new ThemeSlider(std::move(value), lower, upper, step, ThemeSlider::Marks::none(),
                              [ended = std::move(dragEnded)](bool editing) {
                                  // An empty dragEnded is allowed.
                                  if (!editing && ended)
                                      ended();
                              });
    slider_->setFixedWidth(kSliderWidth);
    label_->setFixedWidth(labelWidth);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(slider_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    refresh();
}

void ValueSlider::refresh()
{
    label_->setText(labelText_());
    slider_->update();
}

void ValueSlider::changeEvent(QEvent* event)
{
    // Setting the same style again makes the label take its ink anew for the changed enabled
    // state.
    if (event->type() == QEvent::EnabledChange)
        label_->setStyle(label_->style());
    QWidget::changeEvent(event);
}

} // namespace tarnwick
