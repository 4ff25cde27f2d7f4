/*
 * Arranges up to two widgets in a bar that switches between a row and a column. Flag changes,
 * resizes and layout requests all lead to relayout(), which weighs the compact flag and the
 * present width and rebuilds the layout only when the answer changes. The background is a child
 * kept outside that layout, so it is lowered beneath the parts and sized by hand.
 */
#include "ui/deck/DeckFooter.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckBarBackground.h"
#include "ui/deck/DeckFlags.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QSpacerItem>

namespace tarnwick {

DeckFooter::DeckFooter(QWidget* leading, QWidget* main, QWidget* parent)
    : QWidget(parent), leading_(leading), main_(main), background_(deckBarBackground(this))
{
    background_->lower();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    DeckFlags::watch(*this, [this] { relayout(); });
    relayout();
}

bool DeckFooter::rowFits(int width) const
{
    // The padding, the flexible gap and both parts at their natural widths.
    const int leading = leading_ && !leading_->isHidden() ? leading_->sizeHint().width() + 16 : 0;
    const int main = main_ && !main_->isHidden() ? main_->sizeHint().width() : 0;
    // A hidden or deleted part counts as nothing. With 200 for `leading` and 150 for `main` the
    // sum is 24 + 216 + 12 + 150 + 24 = 426, so a footer 425 wide stacks them.
    return 24 + leading + 12 + main + 24 <= width;
}

void DeckFooter::relayout()
{
    const bool compact = DeckFlags::compact(*this) || !rowFits(width());
    // The layout() test lets the first call build although `stacked_` starts out false. Later
    // calls with the same answer stop here, so a layout request that follows a rebuild does not
    // start another.
    if (layout() && compact == stacked_)
        return;
    stacked_ = compact;
    // A QWidget takes a new layout only once the old one is gone. Deleting it frees its items but
    // not the widgets, which stay children of the footer.
    delete layout();
    QBoxLayout* bar = nullptr;
    if (compact) {
        bar = new QVBoxLayout(this);
        bar->setSpacing(12);
        if (leading_)
            bar->addWidget(leading_, 0, Qt::AlignLeft);
        if (main_)
            bar->addWidget(main_);
        bar->setContentsMargins(12, 1 + 12, 12, 12);
    } else {
        bar = new QHBoxLayout(this);
        bar->setSpacing(16);
        if (leading_)
            bar->addWidget(leading_, 0, Qt::AlignVCenter);
        // The flexible gap; Qt puts no spacing beside a spacer item.
        bar->addItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        if (main_)
            bar->addWidget(main_, 0, Qt::AlignVCenter);
        // The extra 1 at the top keeps the hairline's row free.
        bar->setContentsMargins(24, 1 + 16, 24, 16);
    }
    updateGeometry();
}

void DeckFooter::resizeEvent(QResizeEvent*)
{
    background_->setGeometry(rect());
    relayout();
}

bool DeckFooter::event(QEvent* event)
{
    // A part's natural width changed (a new button title, a longer text):
    // the row may fit now, or no longer.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void DeckFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1), Theme::stroke().resolve());
}

} // namespace tarnwick
