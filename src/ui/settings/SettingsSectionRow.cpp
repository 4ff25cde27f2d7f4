/*
 * Paints one section's row by hand and passes a click to the model as the new section. The row
 * stores no chosen flag: it compares its section with the model's whenever it is asked. A click
 * therefore changes the model first, and the model's signal then repaints the rows, which clears
 * the old highlight and draws the new one.
 */
#include "ui/settings/SettingsSectionRow.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/strips/StripText.h"

#include <QPainter>

namespace tarnwick {

SettingsSectionRow::SettingsSectionRow(SettingsWindow& model, SettingsWindow::Section section, QWidget* parent)
    : QAbstractButton(parent), model_(model), section_(section)
{
    setText(SettingsWindow::title(section));
    setCursor(Qt::PointingHandCursor);
    // A click then leaves the keyboard focus where it was, for instance in the search field.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { model_.setSection(section_); });
    connect(&model_, &SettingsWindow::sectionChanged, this, qOverload<>(&QWidget::update));
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

bool SettingsSectionRow::isChosen() const { return model_.section() == section_; }

QColor SettingsSectionRow::titleInk() const
{
    return isChosen() ? rgbColor(Theme::onAccentRGB()) : Theme::text().resolve();
}

// Shared by sizeHint and paintEvent, so the title is measured in the font it is drawn in.
QFont SettingsSectionRow::titleFont() const { return StripText::tracked(Typography::contentFont(12)); }

QSize SettingsSectionRow::sizeHint() const
{
    const int textWidth = QFontMetrics(titleFont()).horizontalAdvance(text());
    // Margin, tile, gap, title, margin: a title 60 wide gives 107 by 30. paintEvent uses the same
    // distances, so change them together.
    return {8 + kTile + 9 + textWidth + 8, 4 + kTile + 4};
}

void SettingsSectionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(6);
    if (isChosen()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    // Centred by height: in a row 30 high the tile starts at 4.
    const QRectF tile(8, (height() - kTile) / 2.0, kTile, kTile);
    // Set again because the branch above is skipped for a row that is not chosen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(SettingsWindow::tint(section_));
    painter.drawRoundedRect(tile, radius, radius);
    // An 11-point symbol centred on the tile.
    GlyphImage::paint(painter, tile.adjusted(5.5, 5.5, -5.5, -5.5), SettingsWindow::symbol(section_), Qt::white, false);

    painter.setFont(titleFont());
    painter.setPen(titleInk());
    // QRectF's right() is the true edge, 8 + 22 = 30. In a row 194 wide the title starts at 39 and
    // has 194 - 30 - 9 - 8 = 147; a longer one is cut with an ellipsis.
    const QRectF label(tile.right() + 9, 0, width() - tile.right() - 9 - 8, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
}

} // namespace tarnwick
