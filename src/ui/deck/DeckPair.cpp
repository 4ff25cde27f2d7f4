/*
 * Holds two widgets in one box layout whose direction follows the narrow flag: a watch on the
 * flags reruns relayout, which swaps the layout only when the direction differs.
 */
#include "ui/deck/DeckPair.h"

#include "ui/deck/DeckFlags.h"

#include <QBoxLayout>

namespace tarnwick {

DeckPair::DeckPair(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent), first_(first), second_(second)
{
    DeckFlags::watch(*this, [this] { relayout(); });
    relayout();
}

void DeckPair::relayout()
{
    const bool narrow = DeckFlags::narrow(*this);
    if (layout() && narrow == stacked_)
        return;
    stacked_ = narrow;
    // QWidget refuses a second layout while it has one, so the old one goes first; the two views
    // survive as children of this widget.
    delete layout();
    QBoxLayout* box = narrow ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(narrow ? 12 : 14);
    const Qt::Alignment alignment = narrow ? Qt::Alignment() : Qt::AlignTop;
    box->addWidget(first_, 0, alignment);
    box->addWidget(second_, 0, alignment);
}

} // namespace tarnwick
