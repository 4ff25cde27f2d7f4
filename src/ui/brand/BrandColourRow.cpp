/*
 * Shows one guide colour as a padded plate, splitting the work between child widgets and direct
 * painting. The constructor lays out the title, detail, print mark and remove button as children,
 * while paintEvent draws the plate and swatch beneath them. The two meet at the layout's margins
 * and the empty space reserved beside them: swatchRect reads the same margins back, so the swatch
 * lands in that space. Radii and fill are asked of the theme at each paint and not stored.
 */
#include "ui/brand/BrandColourRow.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandCardPieces.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// The color parameter is moved from in the initialisers, so the body must read color_ instead.
BrandColourRow::BrandColourRow(BrandGuide::Color color, bool large, std::function<void()> remove, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), large_(large)
{
    auto* row = new QHBoxLayout(this);
    if (large_)
        row->setContentsMargins(5, 5, 10, 5);
    else
        row->setContentsMargins(4, 3, 7, 3);
    // The names begin at margin, swatch and spacing added up: 5 + 30 + 5 = 40 points large, 4 + 18
    // + 5 = 27 compact.
    row->setSpacing(kSpacing);
    // The swatch is painted into the room kept for it; a layout adds no
    // spacing beside a spacer, so it holds the gap too.
    row->addSpacing(int(swatchSide()) + kSpacing);

    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    title_ = new ThemeText({.size = large_ ? 13.0 : 11.0,
                            .weight = large_ ? QFont::Medium : QFont::Normal,
                            .tracking = true,
                            .elide = Qt::ElideRight},
                           BrandCardPieces::colourTitle(color_));
    title_->setTextFormat(Qt::PlainText);
    names->addWidget(title_);
    if (const std::optional<QString> detail = BrandCardPieces::colourDetail(color_, large_)) {
        detail_ = new ThemeText(
            {.size = 11, .face = ThemeText::Face::monospaced, .ink = [] { return Theme::textDim().resolve(); }},
            *detail);
        detail_->setTextFormat(Qt::PlainText);
        names->addWidget(detail_);
    }
    row->addLayout(names);

    if (color_.cmyk) {
        printMark_ = new DeckSymbol(u"printer"_s, 8, [] { return Theme::textDim().resolve(); });
        // The mark takes no clicks, so it does not answer a hover: its words
        // reach the row's.
        printMark_->setToolTip(localized(u"Has CMYK values — print PDFs are checked against them"_s));
        row->addWidget(printMark_);
    }
    // Tested before the move below, which leaves the function in an unspecified state.
    if (remove) {
        remove_ = new SymbolButton(u"xmark.circle.fill"_s, 10, [] { return Theme::textDim().resolve(); });
        remove_->setHelp(localized(u"Remove"_s));
        connect(remove_, &QAbstractButton::clicked, this, std::move(remove));
        row->addWidget(remove_);
    }
    setToolTip(BrandCardPieces::colourToolTip(color_));
    // A layout may make the row narrower than its size hint, where the title elides, but not
    // wider.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

QRectF BrandColourRow::swatchRect() const
{
    const QMargins margins = layout()->contentsMargins();
    const double side = swatchSide();
    // Centres the swatch in the height between the margins: a compact row 28 points high gives 3 +
    // (28 - 3 - 3 - 18) / 2 = 5.
    const double top = margins.top() + (height() - margins.top() - margins.bottom() - side) / 2;
    return QRectF(margins.left(), top, side, side);
}

double BrandColourRow::swatchRadius()
{
    if (Theme::isInstrument())
        return 9;
    return Theme::isTeenage() ? 3 : 5;
}

double BrandColourRow::plateRadius()
{
    if (Theme::isInstrument())
        return 12;
    return Theme::isTeenage() ? 6 : 8;
}

QColor BrandColourRow::plateFill()
{
    if (!Theme::resolved().glass)
        return Theme::pane().resolve();
    QColor fill = Theme::text().resolve();
    // This replaces the ink's own alpha rather than scaling it.
    fill.setAlphaF(0.07f);
    return fill;
}

void BrandColourRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), plateRadius(), plateRadius());
    painter.fillPath(plate, plateFill());

    const QRectF swatch = swatchRect();
    const double radius = swatchRadius();
    QPainterPath shape;
    shape.addRoundedRect(swatch, radius, radius);
    painter.fillPath(shape, BrandCardPieces::colorFromHex(color_.hex));
    // The outline lies inside the swatch, half a point in from its edge, so
    // a white or a pane-coloured swatch still shows where it ends.
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-point pen straddles its path, so half a point in it covers just the outermost point of
    // the swatch. The radius shrinks by as much to keep the corners concentric, for example from 5
    // to 4.5.
    painter.drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

} // namespace tarnwick
