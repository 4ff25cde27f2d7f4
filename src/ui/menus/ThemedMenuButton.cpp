/*
 * Turns a completed click into a menu: the button's rectangle is measured in its window, a new
 * model is filled by the build callback, and both go to the controller. The label is a child
 * widget that fills the button through a layout and supplies its size hint.
 */
#include "ui/menus/ThemedMenuButton.h"

#include "ui/menus/ThemedMenu.h"

#include <QHBoxLayout>

#include <algorithm>
#include <memory>

namespace tarnwick {

ThemedMenuButton::ThemedMenuButton(Build build, QWidget* parent)
    : ThemedMenuButton(std::move(build), ThemedMenu::shared(), parent)
{
}

ThemedMenuButton::ThemedMenuButton(Build build, ThemedMenu& menu, QWidget* parent)
    : QAbstractButton(parent), build_(std::move(build)), menu_(menu)
{
    connect(this, &QAbstractButton::clicked, this, &ThemedMenuButton::open);
}

void ThemedMenuButton::setLabel(QWidget* label)
{
    // Qt refuses a second layout on a widget that still has one, so the old one goes first.
    delete layout();
    delete label_;
    label_ = label;
    if (!label_)
        return;
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    fill->addWidget(label_);
    updateGeometry();
}

QSize ThemedMenuButton::sizeHint() const
{
    return label_ ? label_->sizeHint() : QSize();
}

void ThemedMenuButton::paintEvent(QPaintEvent*) {}

void ThemedMenuButton::open()
{
    QWidget* const window = this->window();
    if (!isVisible() || !window || window == this)
        return;
    const QRect anchor(mapTo(window, QPoint(0, 0)), size());
    auto model = std::make_shared<MenuModel>();
    build_(*model);
    if (model->entries().isEmpty())
        return;
    // Set after the callback has run, so it replaces a width chosen there: a button 90 wide gives
    // 120, one 200 wide gives 200.
    model->setMinWidth(std::max(kLeastMenuWidth, double(anchor.width())));
    menu_.presentBelow(std::move(model), window, anchor);
}

} // namespace tarnwick
