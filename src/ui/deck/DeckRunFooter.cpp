/*
 * Wraps a DeckFooter whose leading side holds two alternative rows, one for a running job and one
 * for rest. Both are built up front from the caller's widgets, and setRunning shows one and hides
 * the other. The constructor hides neither, so the owner calls setRunning to choose the first
 * state.
 */
#include "ui/deck/DeckRunFooter.h"

#include "ui/deck/DeckFooter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

DeckRunFooter::DeckRunFooter(const Parts& parts, QWidget* parent)
    : QWidget(parent), running_(new QWidget), idle_(new QWidget)
{
    auto* runningRow = new QHBoxLayout(running_);
    runningRow->setContentsMargins(0, 0, 0, 0);
    runningRow->setSpacing(16);
    runningRow->addWidget(parts.stop, 0, Qt::AlignVCenter);
    auto* block = new QVBoxLayout;
    block->setSpacing(5);
    // The bar is used directly here, so parts.bar must not be null.
    parts.bar->setMaximumWidth(kBarWidth);
    block->addWidget(parts.bar);
    block->addWidget(parts.status);
    runningRow->addLayout(block, 1);

    auto* idleRow = new QHBoxLayout(idle_);
    idleRow->setContentsMargins(0, 0, 0, 0);
    idleRow->setSpacing(16);
    idleRow->addWidget(parts.dismiss, 0, Qt::AlignVCenter);
    for (QWidget* text : parts.idle)
        idleRow->addWidget(text, 1, Qt::AlignVCenter);

    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    // Both rows may stretch: a hidden widget takes no room in a layout, so the shown one gets the
    // full width.
    leadingRow->addWidget(running_, 1);
    leadingRow->addWidget(idle_, 1);
    footer_ = new DeckFooter(leading, parts.main);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(footer_);
}

void DeckRunFooter::setRunning(bool running)
{
    running_->setVisible(running);
    idle_->setVisible(!running);
}

} // namespace tarnwick
