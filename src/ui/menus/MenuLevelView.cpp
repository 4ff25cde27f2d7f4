/*
 * Builds one menu level from child widgets and keeps it in step with its model, highlight and
 * theme. build() chooses between bare rows and rows in a scroll area; a model or theme change lays
 * the rows out again, or builds anew when that choice flips. Row frames flow into the shared
 * state, where the tool tip lookup reads them, while pointer reports go to the menu. Once detach()
 * has run or the menu is gone, the null menu pointer stops those reports.
 */
#include "ui/menus/MenuLevelView.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/menus/MenuMouseLayer.h"
#include "ui/menus/MenuRows.h"
#include "ui/menus/TagMenuRow.h"
#include "ui/menus/ThemedMenu.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace tarnwick {

MenuLevelView::MenuLevelView(std::shared_ptr<MenuModel> model, std::shared_ptr<MenuLevelState> state, int depth,
                             ThemedMenu& menu, double maxHeight, QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      state_(std::move(state)),
      depth_(depth),
      menu_(&menu),
      maxHeight_(maxHeight),
      entryCount_(model_->entries().size())
{
    // Runs before the connections, since the slots below use the rows it makes.
    build();
    connect(model_.get(), &MenuModel::entriesChanged, this, &MenuLevelView::modelChanged);
    connect(model_.get(), &MenuModel::minWidthChanged, this, &MenuLevelView::modelChanged);
    connect(state_.get(), &MenuLevelState::highlightedChanged, this, [this] {
        rows_->update();
        scrollToHighlight();
    });
    connect(state_.get(), &MenuLevelState::tagHoverChanged, this, [this] { rows_->update(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &MenuLevelView::modelChanged);
}

double MenuLevelView::estimatedHeight(const MenuModel& model)
{
    // Hidden entries add nothing: item, separator, separator, item, pending is shown as item,
    // separator, item, which gives 10 + 23 + 9 + 23 = 65.
    double height = 2 * MenuRows::kPadding;
    for (const std::shared_ptr<MenuEntry>& entry : model.visibleEntries()) {
        switch (entry->kind()) {
        case MenuEntry::Kind::tags:
            height += MenuRows::kTagsHeight;
            break;
        case MenuEntry::Kind::separator:
            height += MenuRows::kSeparatorHeight;
            break;
        case MenuEntry::Kind::pending:
            break;
        default:
            height += MenuRows::kItemHeight;
        }
    }
    return height;
}

double MenuLevelView::cornerRadius()
{
    return Theme::isInstrument() ? 12 : Theme::isTeenage() ? 6 : 8;
}

void MenuLevelView::build()
{
    delete mouseLayer_;
    if (scrollArea_) {
        // The scroll area owns the rows it shows.
        delete scrollArea_;
        scrollArea_ = nullptr;
        // Deleting the area deleted the rows with it; clearing the pointer makes the delete below
        // do nothing instead of freeing them twice.
        rows_ = nullptr;
    }
    delete rows_;
    rows_ = new MenuRows(model_, state_, this);
    if (estimatedHeight(*model_) > maxHeight_) {
        scrollArea_ = new QScrollArea(this);
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea_->setWidgetResizable(false);
        scrollArea_->viewport()->setAutoFillBackground(false);
        scrollArea_->setAutoFillBackground(false);
        scrollArea_->setWidget(rows_);
        connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, &MenuLevelView::updateRowFrames);
    }
    mouseLayer_ = new MenuMouseLayer(menu_ ? menu_->clock() : Clock::system(), this);
    mouseLayer_->moved = [this](std::optional<QPointF> point) {
        if (menu_)
            menu_->pointerMoved(point, depth_);
    };
    mouseLayer_->clicked = [this](QPointF point) {
        if (menu_)
            menu_->pointerClicked(depth_, point);
    };
    resize(sizeHint());
    mouseLayer_->raise();
    updateGeometry();
    // Qt sends no resize event when the size is unchanged and holds it back while the widget is
    // hidden, so the new children are placed by a direct call.
    resizeEvent(nullptr);
}

QSize MenuLevelView::sizeHint() const
{
    const QSize rows = rows_->sizeHint();
    if (!scrollArea_)
        return rows;
    // The extra 2 makes up for the one-pixel inset on either side in resizeEvent(), and rounding
    // down keeps the level within its limit: 400.7 gives 400.
    return QSize(rows.width() + scrollArea_->verticalScrollBar()->sizeHint().width() + 2,
                 int(std::floor(maxHeight_)));
}

void MenuLevelView::resizeEvent(QResizeEvent*)
{
    if (scrollArea_)
        scrollArea_->setGeometry(rect().adjusted(1, 1, -1, -1));
    else
        rows_->move(0, 0);
    mouseLayer_->setGeometry(rect());
    updateRowFrames();
}

void MenuLevelView::modelChanged()
{
    const bool wantsScrolling = estimatedHeight(*model_) > maxHeight_;
    if (wantsScrolling != scrolls())
        build();
    else
        rows_->relayout();
    updateRowFrames();
    const qsizetype count = model_->entries().size();
    if (count != entryCount_) {
        entryCount_ = count;
        // After this turn's layout, like the rows it asks room for.
        QTimer::singleShot(0, this, [this] {
            // detach() may have run since the timer was set, so the pointer is tested again.
            if (menu_)
                menu_->refitLevel(depth_);
        });
    }
}

void MenuLevelView::updateRowFrames()
{
    QHash<QUuid, QRectF> frames;
    // mapTo() takes in the scroll offset: with the area inset by 1 and scrolled down by 50, a row
    // at y 5 lands at 1 + 5 - 50 = -44. Rows scrolled out of sight keep such frames.
    for (const MenuRows::Row& row : rows_->rows())
        frames.insert(row.entry->id, QRectF(rows_->mapTo(this, row.frame.topLeft()), row.frame.size()));
    state_->setRowFrames(frames);
}

void MenuLevelView::scrollToHighlight()
{
    if (!scrollArea_ || !state_->highlighted())
        return;
    for (const MenuRows::Row& row : rows_->rows()) {
        if (row.entry->id == *state_->highlighted()) {
            const QPointF middle = row.frame.center();
            // Half the row's height as the margin brings the whole row into view, not just its
            // middle: a row from 100 to 123 has its middle at 111 and a margin of 12, which covers
            // 99 to 123.
            scrollArea_->ensureVisible(int(middle.x()), int(middle.y()), 0, int(std::ceil(row.frame.height() / 2)));
            return;
        }
    }
}

void MenuLevelView::detach()
{
    // The state and theme connections stay. A theme change can therefore still rebuild the level,
    // which is why build() falls back to the system clock and its handlers test this pointer.
    menu_ = nullptr;
    disconnect(model_.get(), nullptr, this, nullptr);
    mouseLayer_->moved = nullptr;
    mouseLayer_->clicked = nullptr;
}

bool MenuLevelView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    QRectF frame;
    for (auto found = state_->rowFrames().cbegin(); found != state_->rowFrames().cend(); ++found) {
        if (!found.value().contains(help->pos()))
            continue;
        const std::shared_ptr<MenuEntry> entry = model_->entry(found.key());
        if (!entry)
            break;
        frame = found.value();
        if (entry->kind() == MenuEntry::Kind::tags)
            text = TagMenuRow::helpText();
        else if (entry->toolTip)
            text = localized(*entry->toolTip);
        break;
    }
    if (text.isEmpty()) {
        // Reached between rows and over rows without help; it takes down a tip left from another
        // row.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // QToolTip guesses rich text; the row's help is plain, shown as typed.
    QToolTip::showText(help->globalPos(), plainToolTip(text), this, frame.toAlignedRect());
    return true;
}

void MenuLevelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::elevated().resolve());
    QColor border = Theme::stroke().resolve();
    border.setAlphaF(border.alphaF() * 0.9f);
    QPainterPath edge;
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the line inside the
    // widget, and the smaller radius keeps its corners parallel to the fill's: 8 becomes 7.5.
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setPen(QPen(border, 1));
    painter.drawPath(edge);
}

} // namespace tarnwick
