/*
 * Shows one colour spot as a swatch, its label, an optional detail line and a verdict mark. The
 * words are child widgets in a layout, while the swatch and the mark are painted by paintEvent()
 * into spacing the constructor reserves at either end. The detail and the verdict both turn on
 * isOnBrand(), so a spot reported as off brand gets the cross. The spot is stored once and then
 * read by the painting, so nothing here updates the words afterwards.
 */
#include "ui/brand/BrandSpotRow.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandSpotPicture.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kSpacing = 14;
constexpr int kTextTop = 8;
constexpr int kVerdictTop = 9;

} // namespace

// The order of the tests decides the case. An off brand spot is settled first, whatever its match
// holds; one on brand but without a match is neutral and still gets the tick. A match named "Ink"
// with the role "Primary" reads "Ink · Primary"; with neither name nor role there is no detail,
// even at rank 0.
std::optional<BrandSpotRow::Detail> BrandSpotRow::detailOf(const BrandPreview::Spot& spot)
{
    if (!spot.isOnBrand())
        return Detail{localized(u"not in the brand book"_s), Detail::Kind::offBrand};
    if (!spot.match)
        return Detail{localized(u"neutral"_s), Detail::Kind::neutral};
    QStringList parts;
    if (!spot.match->name.isEmpty())
        parts.append(spot.match->name);
    if (const std::optional<QString> role = spot.roleLabel())
        parts.append(*role);
    if (parts.isEmpty())
        return std::nullopt;
    return Detail{parts.join(u" · "_s), spot.rank() == 0 ? Detail::Kind::primary : Detail::Kind::match};
}

BrandSpotRow::BrandSpotRow(BrandPreview::Spot spot, QWidget* parent) : QWidget(parent), spot_(std::move(spot))
{
    label_ = new ThemeText({.size = 13,
                            .weight = QFont::Medium,
                            .face = ThemeText::Face::monospaced,
                            .ink = [] { return Theme::text().resolve(); },
                            .elide = Qt::ElideRight},
                           spot_.label());
    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, kTextTop, 0, 0);
    words->setSpacing(3);
    words->addWidget(label_);
    // Reads spot_, not the parameter, which has been moved from. Without a detail no second line
    // is added and the label stands alone.
    if (const std::optional<Detail> detail = detailOf(spot_)) {
        ThemeText::Style style{.size = 11, .tracking = true, .elide = Qt::ElideRight};
        switch (detail->kind) {
        case Detail::Kind::offBrand:
            style.weight = QFont::Medium;
            style.ink = [] { return Theme::readable(Theme::danger()); };
            break;
        case Detail::Kind::neutral:
        case Detail::Kind::match:
            style.ink = [] { return Theme::textDim().resolve(); };
            break;
        case Detail::Kind::primary:
            style.weight = QFont::DemiBold;
            style.ink = [] { return Theme::text().resolve(); };
            break;
        }
        detail_ = new ThemeText(style, detail->text);
        words->addWidget(detail_);
    }
    words->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    // The swatch and the verdict are painted into the room kept for them;
    // a layout adds no spacing beside its spacers, so they hold the gaps.
    row->addSpacing(int(kSwatchSide) + kSpacing);
    row->addLayout(words, 1);
    // Leaves 8 + 14 = 22 points between the words and the verdict mark, so long text is cut before
    // it runs under the mark.
    row->addSpacing(8 + kSpacing + int(kVerdictSide));
    // The layout knows nothing of the painted swatch, so without this a row with little text could
    // be made shorter than it and clip it.
    setMinimumHeight(int(kSwatchSide));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString BrandSpotRow::verdictSymbol() const
{
    return spot_.isOnBrand() ? u"checkmark.circle.fill"_s : u"xmark.circle.fill"_s;
}

QColor BrandSpotRow::verdictInk() const
{
    return spot_.isOnBrand() ? Theme::accent() : Theme::danger();
}

QRectF BrandSpotRow::swatchRect() const
{
    return QRectF(0, 0, kSwatchSide, kSwatchSide);
}

QRectF BrandSpotRow::verdictRect() const
{
    // Measured from the right edge, so the mark follows the row's width and stays inside the room
    // reserved at the layout's end.
    return QRectF(width() - kVerdictSide, kVerdictTop, kVerdictSide, kVerdictSide);
}

void BrandSpotRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(8);
    QPainterPath swatch;
    swatch.addRoundedRect(swatchRect(), radius, radius);
    painter.fillPath(swatch, swatchColor(spot_.hex));
    // The border lies inside the swatch: half a point in from its edge.
    QColor border = Theme::text().resolve();
    border.setAlphaF(0.12f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // The corner radius shrinks by the same half point as the inset, which keeps the border's
    // curve parallel to the swatch's edge.
    painter.drawRoundedRect(swatchRect().adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    SymbolCatalog::paint(painter, verdictRect(), verdictSymbol(), verdictInk());
}

} // namespace tarnwick
