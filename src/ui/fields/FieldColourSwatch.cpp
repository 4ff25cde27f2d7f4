/*
 * Draws an option's colour as a small plate and opens a palette popover to change it. The model
 * owns both the colours and the key of the open palette: a click only sets that key, and the
 * popover opens or closes when the model reports the change. The swatch finds its option by field
 * and option index at each use, so it keeps no copy of the colour.
 */
#include "ui/fields/FieldColourSwatch.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/fields/FieldsSheetModel.h"
#include "ui/fileviews/FieldCell.h"
#include "ui/kit/ThemedPopover.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

// The index is not checked, so callers must pass one that lies within choiceColors.
QColor entryColour(int colour) { return rgbColor(Theme::choiceColors[size_t(colour)].hex); }

void drawPlate(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, double width)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath plate;
    plate.addRoundedRect(rect, radius, radius);
    painter.fillPath(plate, fill);
    // A pen is centred on its path, so the outline is inset by half its width to stay inside the
    // plate: a width of 2 moves it in by 1 and takes 1 off the radius.
    const double half = width / 2;
    painter.setPen(QPen(border, width));
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius - half, radius - half);
}

// One palette entry.
class Cell : public QAbstractButton {
public:
    Cell(int colour, bool marked) : colour_(colour), marked_(marked)
    {
        setFixedSize(FieldColourSwatch::kCellWidth, FieldColourSwatch::kCellHeight);
        setCursor(Qt::PointingHandCursor);
        const QString name = localized(QString::fromUtf8(Theme::choiceColors[size_t(colour)].name));
        setToolTip(name);
        setAccessibleName(name);
        setCheckable(false);
        setProperty("marked", marked);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The current colour stands out by a 2-pixel outline in the text colour; the others get 1
        // pixel.
        drawPlate(painter, QRectF(rect()), entryColour(colour_),
                  marked_ ? Theme::text().resolve() : Theme::controlOutline().resolve(), marked_ ? 2 : 1);
    }

private:
    int colour_;
    bool marked_;
};

} // namespace

FieldColourSwatch::FieldColourSwatch(FieldsSheetModel& model, int field, int option, QWidget* parent)
    : QAbstractButton(parent), model_(model), field_(field), option_(option)
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setToolTip(localized(QStringLiteral("Pick the colour for this option")));
    setAccessibleName(localized(QStringLiteral("Colour: "))
                      + localized(QString::fromUtf8(Theme::choiceColors[size_t(shownColour())].name)));
    popover_ = new ThemedPopover(*this, [this] { return palette(); }, Qt::BottomEdge);
    connect(this, &QAbstractButton::clicked, this, [this] { model_.setOpenPalette(key()); });
    // Passes its own key along, so the model can tell which palette was dismissed.
    connect(popover_, &ThemedPopover::dismissed, this, [this] { model_.paletteClosed(key()); });
    const auto follow = [this] { popover_->setPresented(model_.openPalette() == key()); };
    connect(&model_, &FieldsSheetModel::openPaletteChanged, this, follow);
    // Applies the current state once, so a swatch created while its key is already the open one
    // shows its popover without waiting for a signal.
    follow();
}

QString FieldColourSwatch::key() const
{
    const QList<FieldDefinition>& fields = model_.fields();
    return field_ < fields.size() ? FieldsSheetModel::optionKey(fields[field_].id, option_) : QString();
}

qint64 FieldColourSwatch::stored() const
{
    const QList<FieldDefinition>& fields = model_.fields();
    // Indices that no longer fit the model's lists read as 0 instead of reaching past the end.
    if (field_ >= fields.size() || option_ >= fields[field_].choices.size())
        return 0;
    return fields[field_].choices[option_].color;
}

int FieldColourSwatch::shownColour() const { return FieldCell::paletteIndex(stored()); }

QList<QAbstractButton*> FieldColourSwatch::cells() const
{
    // The cells exist only while the popover has a panel; otherwise the list is empty.
    QWidget* open = popover_->panel();
    return open ? open->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
}

QWidget* FieldColourSwatch::palette()
{
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(12, 12, 12, 12);
    cells->setHorizontalSpacing(6);
    cells->setVerticalSpacing(6);
    // Read when the palette is built, so each build marks the colour stored at that time.
    const qint64 current = stored();
    for (int colour = 0; colour < FieldsSheetModel::kPaletteSize; ++colour) {
        auto* cell = new Cell(colour, marks(current, colour));
        // Queued: the pick may rebuild the row that holds this swatch.
        connect(cell, &QAbstractButton::clicked, this, [this, colour] { model_.pickColour(field_, option_, colour); },
                Qt::QueuedConnection);
        // Fills row by row: the quotient gives the row and the remainder the column.
        cells->addWidget(cell, colour / kColumns, colour % kColumns);
    }
    return grid;
}

void FieldColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawPlate(painter, QRectF(rect()), entryColour(shownColour()), Theme::controlOutline().resolve(), 1);
}

} // namespace tarnwick
