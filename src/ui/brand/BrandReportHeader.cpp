/*
 * Lays out and draws one report's heading from the right end inwards: the badge is measured, the
 * preview button goes before it, and the texts get what is left. badgeRect() is the common measure
 * for resizeEvent(), which places the child widgets, and paintEvent(), which draws the rest.
 * paintEvent() reads the children's geometry, so it relies on resizeEvent() having placed them.
 * The button may be null, and the texts then reach towards the badge instead.
 */
#include "ui/brand/BrandReportHeader.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandPillButton.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/kit/Mono.h"
#include "ui/preflight/PreflightStatusPill.h"
#include "ui/strips/StripText.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kGap = 14;
constexpr double kLineGap = 3;

// Used for measuring and drawing alike, so textsHeight() and paintEvent() work with the same
// fonts.
QFont texts(double size, QFont::Weight weight = QFont::Normal)
{
    return StripText::tracked(Typography::contentFont(size, weight));
}

} // namespace

BrandReportHeader::BrandReportHeader(const Preflight::Report& report, BrandPillButton* preview, QWidget* parent)
    : QWidget(parent),
      name_(lastPathComponent(report.url)),
      verdict_(PreflightSheetTexts::verdict(report.overallStatus(), false)),
      tile_(new DeckFileTile(report.url, std::nullopt, this)),
      preview_(preview)
{
    // Set in the body because it is derived from name_: the suffix of Flyer.pdf gives "PDF".
    subtitle_ = pseudoMarked(localized(u"%1 · Brand compliance"_s).arg(QFileInfo(name_).suffix().toUpper()));
    // As a child, the button is deleted together with the header.
    if (preview_)
        preview_->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

QSizeF BrandReportHeader::badgeSize() const
{
    const QFontMetricsF metrics(Mono::captionFont());
    // The padding counts both sides, 10 + 10 across and 6 + 6 down: a word 41.3 by 11.2 gives a
    // badge of 62 by 24.
    return QSizeF(std::ceil(metrics.horizontalAdvance(verdict_.word)) + 20, std::ceil(metrics.height()) + 12);
}

double BrandReportHeader::textsHeight() const
{
    return QFontMetricsF(texts(13, QFont::Medium)).height() + kLineGap + QFontMetricsF(texts(11)).height();
}

QRectF BrandReportHeader::badgeRect() const
{
    const QSizeF size = badgeSize();
    // Flush with the right edge and centred in height: a 62 by 24 badge in a header of 480 by 40
    // starts at 418, 8.
    return QRectF(QPointF(width() - size.width(), (height() - size.height()) / 2), size);
}

QSize BrandReportHeader::sizeHint() const
{
    const QSize tile = tile_->minimumSize();
    // The tallest part sets the height, and the Fixed vertical policy makes a layout keep to it.
    double tall = std::max({double(tile.height()), textsHeight(), badgeSize().height()});
    if (preview_)
        tall = std::max(tall, double(preview_->sizeHint().height()));
    return QSize(480, int(std::ceil(tall)));
}

QSize BrandReportHeader::minimumSizeHint() const { return QSize(200, sizeHint().height()); }

void BrandReportHeader::resizeEvent(QResizeEvent*)
{
    const QSize tile = tile_->minimumSize();
    tile_->setGeometry(0, (height() - tile.height()) / 2, tile.width(), tile.height());
    if (preview_) {
        const QSize button = preview_->sizeHint();
        // The button ends one gap before the badge: with the badge at 418 its right edge is 404,
        // and a button 80 wide starts at 324.
        const int right = int(badgeRect().left() - kGap);
        preview_->setGeometry(right - button.width(), (height() - button.height()) / 2, button.width(),
                              button.height());
    }
}

void BrandReportHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // QRect::right() is the last pixel inside, hence the + 1: a tile 40 wide at 0 puts the texts
    // at 39 + 1 + 14 = 54.
    const double left = tile_->geometry().right() + 1 + kGap;
    const double end = (preview_ ? preview_->geometry().left() : badgeRect().left()) - kGap - 8;
    // A button at 324 gives an end of 324 - 14 - 8 = 302 and so a room of 248. In a very narrow
    // header the difference turns negative and is held at 0.
    const double room = std::max(0.0, end - left);
    const QFont nameFont = texts(13, QFont::Medium);
    const QFont subtitleFont = texts(11);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const double top = (height() - textsHeight()) / 2;
    painter.setFont(nameFont);
    painter.setPen(Theme::text().resolve());
    painter.drawText(QRectF(left, top, room, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(nameFont).elidedText(name_, Qt::ElideMiddle, room));
    painter.setFont(subtitleFont);
    painter.setPen(Theme::textDim().resolve());
    painter.drawText(QRectF(left, top + nameHeight + kLineGap, room, QFontMetricsF(subtitleFont).height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(subtitleFont).elidedText(subtitle_, Qt::ElideRight, room));

    const QRectF badge = badgeRect();
    const QColor tone = PreflightStatusPill::toneColour(verdict_.tone);
    QColor ground = tone;
    ground.setAlphaF(PreflightStatusPill::kGroundOpacity);
    QPainterPath shape;
    shape.addRoundedRect(badge, Theme::radius(8), Theme::radius(8));
    painter.fillPath(shape, ground);
    painter.setFont(Mono::captionFont());
    // The word reads at 4.5:1 where the plain colour would not.
    painter.setPen(Theme::readable(tone));
    painter.drawText(badge, Qt::AlignCenter, verdict_.word);
}

} // namespace tarnwick
