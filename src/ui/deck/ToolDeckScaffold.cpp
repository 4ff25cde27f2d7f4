/*
 * Frames a tool page: a scrolling column of header and cards, with an optional footer laid over
 * its bottom edge. Resizes, flag changes and the footer's own layout requests all lead to
 * placeFooter, which positions the footer and reserves room for it in the column. The measured
 * width goes to the caller's callback and to the header, each time it differs from the last one.
 */
#include "ui/deck/ToolDeckScaffold.h"

#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/ViewEnvironment.h"

#include <QEvent>
#include <QScrollBar>

#include <cmath>

namespace tarnwick {

ToolDeckScaffold::ToolDeckScaffold(DeckHeader* header, DeckHead head, double spacing, double compactSpacing,
                                   std::function<void(double)> width, QWidget* parent)
    : QWidget(parent)
    , header_(header)
    , head_(std::move(head))
    , spacing_(spacing)
    , compactSpacing_(compactSpacing)
    , report_(std::move(width))
    , scroll_(new QScrollArea(this))
{
    // Set before any card is added, marking this page as the scope of its default action; the
    // QPointer turns null once the page is destroyed.
    ViewEnvironment::set<DefaultActionScopeKey>(*this, QPointer<QWidget>(this));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page shows what lies behind it: the pane's card or the sheet.
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (header_)
        stack->addWidget(header_);
    column_ = new QVBoxLayout;
    stack->addLayout(column_);
    // The scroll area stretches a short page to its full height; this takes up the rest, so the
    // cards stay at the top.
    stack->addStretch(1);
    scroll_->setWidget(page);

    DeckFlags::watch(*this, [this] { relayout(); });
    relayout();
}

void ToolDeckScaffold::addCard(QWidget* card, Qt::Alignment alignment) { column_->addWidget(card, 0, alignment); }

void ToolDeckScaffold::setFooter(QWidget* footer)
{
    if (footer_ == footer)
        return;
    // The old footer lives on until the event loop deletes it, so its filter is removed now. A
    // null footer just removes the old one.
    if (footer_) {
        footer_->removeEventFilter(this);
        footer_->deleteLater();
    }
    footer_ = footer;
    if (footer_) {
        footer_->setParent(this);
        footer_->installEventFilter(this);
        footer_->show();
        // The footer and the scroll area are overlapping siblings, so it must be on top to be
        // seen.
        footer_->raise();
    }
    placeFooter();
}

void ToolDeckScaffold::setHead(const DeckHead& head)
{
    head_ = head;
    // Uses the width last measured, as a new head does not alter it.
    if (header_)
        header_->showHead(width_, head_);
}

void ToolDeckScaffold::relayout()
{
    const bool compact = DeckFlags::compact(*this);
    column_->setSpacing(int(compact ? compactSpacing_ : spacing_));
    placeFooter();
}

void ToolDeckScaffold::placeFooter()
{
    const bool compact = DeckFlags::compact(*this);
    const int side = int(sideInset(compact));
    int footerHeight = 0;
    if (footer_) {
        // A footer with wrapping content needs the height for this width; others give it in their
        // size hint. In a page 600 high, a footer of 70 sits at y 530.
        footerHeight = footer_->hasHeightForWidth() ? footer_->heightForWidth(width()) : footer_->sizeHint().height();
        footer_->setGeometry(0, height() - footerHeight, width(), footerHeight);
    }
    // Adding the footer's height lets the last card scroll clear of it.
    column_->setContentsMargins(side, int(kTopInset), side, int(kBottomInset) + footerHeight);
}

void ToolDeckScaffold::measure()
{
    const double width = scroll_->width();
    // A change of height alone stops here, so neither the callback nor the header is called for
    // it.
    if (width == width_)
        return;
    width_ = width;
    if (report_)
        report_(width_);
    if (header_)
        header_->showHead(width_, head_);
}

void ToolDeckScaffold::resizeEvent(QResizeEvent*)
{
    // Must precede measure(), which reads the scroll area's width.
    scroll_->setGeometry(rect());
    placeFooter();
    measure();
}

bool ToolDeckScaffold::eventFilter(QObject* watched, QEvent* event)
{
    // No layout manages the footer, so its request for a new size is answered here; the event
    // still goes on to the footer.
    if (watched == footer_ && event->type() == QEvent::LayoutRequest)
        placeFooter();
    return QWidget::eventFilter(watched, event);
}

} // namespace tarnwick
