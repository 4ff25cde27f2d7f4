/*
 * Stacks alternative widgets in one place and picks one by width at each resize or refit, so they
 * should be added from widest to narrowest.
 */
#include "ui/strips/FitFirst.h"

#include <QResizeEvent>

namespace tarnwick {

FitFirst::FitFirst(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FitFirst::addVariant(QWidget* variant)
{
    variant->setParent(this);
    variants_.append(variant);
    refit();
}

void FitFirst::refit()
{
    choose();
    updateGeometry();
}

void FitFirst::choose()
{
    // The last stands unless an earlier one fits: with hints of 300, 200 and 100, a width of 250
    // gives index 1 and 80 gives 2. Without variants it is -1.
    int chosen = int(variants_.size()) - 1;
    for (int index = 0; index < variants_.size(); ++index) {
        if (variants_[index]->sizeHint().width() <= width()) {
            chosen = index;
            break;
        }
    }
    for (int index = 0; index < variants_.size(); ++index) {
        QWidget* variant = variants_[index];
        variant->setGeometry(rect());
        variant->setVisible(index == chosen);
    }
    shown_ = chosen;
}

QSize FitFirst::sizeHint() const
{
    if (variants_.isEmpty())
        return {};
    QSize size = variants_.first()->sizeHint();
    // The tallest variant sets the height, so changing variants does not change the height asked
    // for.
    for (const QWidget* variant : variants_)
        size.setHeight(std::max(size.height(), variant->sizeHint().height()));
    return size;
}

QSize FitFirst::minimumSizeHint() const
{
    if (variants_.isEmpty())
        return {};
    return {variants_.last()->minimumSizeHint().width(), sizeHint().height()};
}

void FitFirst::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    choose();
}

} // namespace tarnwick
