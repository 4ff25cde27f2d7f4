/*
 * Lays action buttons out in a grid whose column count follows its width. One EqualColumns value
 * counts the columns, measures the height for a width and places the cells, so the height a parent
 * is told and the room the cells take rest on the same numbers. The cells have no layout:
 * resizeEvent is what places them.
 */
#include "ui/studio/FlowButtons.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/EqualColumns.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace tarnwick {

namespace {

constexpr EqualColumns kColumns{FlowButtons::kLeastColumn, FlowButtons::kSpacing};
constexpr int kLabelPadding = 6;
// Keeps a cut title clear of the plate's rounded ends.
constexpr int kLabelInset = 6;

} // namespace

FlowButton::FlowButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , label_(new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideRight, .leastScale = 0.8},
                           localized(title)))
{
    // paintEvent does not draw this text: the label shows the title, and the button's own text
    // serves as its accessible name.
    setText(label_->text());
    setCursor(Qt::PointingHandCursor);
    label_->setAlignment(Qt::AlignCenter);
    // Presses on the title have to reach the button underneath, or only the margin around it would
    // click.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLabelInset, kLabelPadding, kLabelInset, kLabelPadding);
    row->addWidget(label_);
}

QColor FlowButton::plate() const { return DeckColors::at(Theme::text().resolve(), kPlateOpacity); }

QSize FlowButton::sizeHint() const
{
    const QSize label = label_->sizeHint();
    return {label.width() + 2 * kLabelInset, label.height() + 2 * kLabelPadding};
}

// Width 0 lets a column be narrower than the title, which then shrinks and is cut; the height
// stays whole.
QSize FlowButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

void FlowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(6);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, plate());
}

FlowButtons::FlowButtons(QList<Item> items, QWidget* parent) : QWidget(parent)
{
    for (Item& item : items) {
        auto* cell = new FlowButton(item.title, this);
        // The list is the constructor's own, so the action can be moved out; the title was read
        // before. With an empty action a press does nothing.
        connect(cell, &QAbstractButton::clicked, this, [action = std::move(item.action)] {
            if (action)
                action();
        });
        cells_.append(cell);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int FlowButtons::columnsFor(int width) { return kColumns.count(width); }

int FlowButtons::rows() const { return kColumns.rows(cells_.size(), width()); }

int FlowButtons::cellHeight() const { return cells_.isEmpty() ? 0 : cells_.first()->sizeHint().height(); }

int FlowButtons::heightForWidth(int width) const { return kColumns.height(cells_.size(), width, cellHeight()); }

QSize FlowButtons::sizeHint() const
{
    // Two columns: 2 × 104 + 8 = 216 points, with the height that belongs to that width.
    const int width = 2 * kLeastColumn + kSpacing;
    return {width, heightForWidth(width)};
}

QSize FlowButtons::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void FlowButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    kColumns.place(cells_, event->size().width(), cellHeight());
}

} // namespace tarnwick
