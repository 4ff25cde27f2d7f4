#include "ui/studio/FlowButtons.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/ThemeText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace tarnwick {

namespace {

constexpr int kLabelPadding = 6;
// Keeps a cut title clear of the plate's rounded ends.
constexpr int kLabelInset = 6;

} // namespace

FlowButton::FlowButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , label_(new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideRight, .leastScale = 0.8},
                           localized(title)))
{
    setText(label_->text());
    setCursor(Qt::PointingHandCursor);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLabelInset, kLabelPadding, kLabelInset, kLabelPadding);
    row->addWidget(label_);
    // The columns share the width equally, whatever the titles ask for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QColor FlowButton::plate() const { return DeckColors::at(Theme::text().resolve(), kPlateOpacity); }

QSize FlowButton::sizeHint() const
{
    const QSize label = label_->sizeHint();
    return {label.width() + 2 * kLabelInset, label.height() + 2 * kLabelPadding};
}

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

FlowButtons::FlowButtons(QList<Item> items, QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(kSpacing);
    grid_->setVerticalSpacing(kSpacing);
    for (Item& item : items) {
        auto* cell = new FlowButton(item.title, this);
        connect(cell, &QAbstractButton::clicked, this, [action = std::move(item.action)] {
            if (action)
                action();
        });
        cells_.append(cell);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    place(columnsFor(width()));
}

int FlowButtons::columnsFor(int width)
{
    return std::max(1, (std::max(width, 0) + kSpacing) / (kLeastColumn + kSpacing));
}

int FlowButtons::rows() const
{
    return columns_ > 0 ? int((cells_.size() + columns_ - 1) / columns_) : 0;
}

int FlowButtons::cellHeight() const { return cells_.isEmpty() ? 0 : cells_.first()->sizeHint().height(); }

int FlowButtons::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    const int rows = int((cells_.size() + columns - 1) / columns);
    return rows > 0 ? rows * cellHeight() + (rows - 1) * kSpacing : 0;
}

QSize FlowButtons::sizeHint() const
{
    const int width = 2 * kLeastColumn + kSpacing;
    return {width, heightForWidth(width)};
}

QSize FlowButtons::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void FlowButtons::place(int columns)
{
    if (columns == columns_)
        return;
    for (FlowButton* cell : std::as_const(cells_))
        grid_->removeWidget(cell);
    for (int column = 0; column < std::max(columns_, columns); ++column) {
        grid_->setColumnStretch(column, column < columns ? 1 : 0);
        grid_->setColumnMinimumWidth(column, 0);
    }
    columns_ = columns;
    for (qsizetype index = 0; index < cells_.size(); ++index)
        grid_->addWidget(cells_[index], int(index / columns), int(index % columns));
    updateGeometry();
}

void FlowButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(columnsFor(event->size().width()));
}

} // namespace tarnwick
