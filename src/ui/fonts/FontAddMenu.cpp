/*
 * Shows the rows of an add flow as a column of self-drawn buttons. The menu builds one button per
 * row when it is constructed, and a click runs that row's action directly. The buttons paint
 * themselves from the theme and a hover flag, which the enter and leave events set before asking
 * for a repaint.
 */
#include "ui/fonts/FontAddMenu.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kAbove = 7;

// Built anew for each measurement and each paint, so both use the theme's current tracking.
QFont rowFont()
{
    QFont font = Typography::contentFont(14);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

} // namespace

FontAddMenuRow::FontAddMenuRow(const FontAddFlow::Row& row, QWidget* parent) : QAbstractButton(parent)
{
    setText(row.title);
    setToolTip(row.help);
    setAccessibleDescription(row.help);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, row.action);
}

// The padding counts twice, so text 17.3 high gives 7 + 17.3 + 7 = 31.3, rounded up to 32. The
// width is the bare title, since the layout stretches the row anyway.
QSize FontAddMenuRow::sizeHint() const
{
    const QFontMetricsF metrics(rowFont());
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(kAbove + metrics.height() + kAbove))};
}

void FontAddMenuRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hover_ = true;
    update();
}

void FontAddMenuRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hover_ = false;
    update();
}

void FontAddMenuRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover_) {
        QPainterPath shape;
        const double radius = Theme::cornerRadius();
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Theme::accentTint());
    }
    painter.setFont(rowFont());
    painter.setPen(Theme::text().resolve());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

// The fixed width less the two margins leaves 220 - 16 = 204 for each row.
FontAddMenu::FontAddMenu(FontAddFlow& flow, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    for (const FontAddFlow::Row& row : flow.rows()) {
        auto* made = new FontAddMenuRow(row, this);
        rows_.append(made);
        column->addWidget(made);
    }
}

} // namespace tarnwick
