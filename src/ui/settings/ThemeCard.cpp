/*
 * Draws and lays out a clickable tile that stands for one theme and selects it in the store when
 * clicked. Whether the tile is current is asked of the store on each call and decides the border,
 * the weight of the name and the check mark. The texts are painted by hand while the dots are a
 * child widget, so the same vertical stacking is worked out for the size hint, the painting and
 * the placing of the dots, and these must agree.
 */
#include "ui/settings/ThemeCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/strips/StripText.h"
#include "ui/theme/SignatureDots.h"

#include <QPainter>

namespace tarnwick {
namespace {

constexpr int kPadding = 8;
constexpr int kSpacing = 4;
constexpr double kDotSize = 9;
constexpr double kCheckSize = 11;

} // namespace

ThemeCard::ThemeCard(const ThemeSpec& theme, ThemeStore& store, QWidget* parent)
    : QAbstractButton(parent), theme_(theme), store_(store), dots_(new SignatureDots(theme, kDotSize, this))
{
    setText(theme.name);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { store_.select(theme_); });
    // The name's weight follows the current theme and its line height may differ with it, so the
    // dots are placed again before the repaint.
    connect(&store_, &ThemeStore::currentChanged, this, [this] {
        placeDots();
        update();
    });
    // A theme change can swap the content font, which alters the size hint as well, so the layout
    // has to be told.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        placeDots();
        update();
    });
}

// Compares ids only, so a store copy of this theme with other colours or fonts still counts as
// this one.
bool ThemeCard::isCurrent() const { return store_.current().id == theme_.id; }

double ThemeCard::borderWidth() const { return isCurrent() ? 1.5 : 1.0; }

QColor ThemeCard::borderColour() const { return isCurrent() ? Theme::accentInk().resolve() : Theme::controlOutline().resolve(); }

QFont ThemeCard::nameFont() const
{
    return StripText::tracked(Typography::contentFont(13, isCurrent() ? QFont::DemiBold : QFont::Medium));
}

QFont ThemeCard::familyFont() const { return StripText::tracked(Typography::contentFont(10)); }

QSize ThemeCard::sizeHint() const
{
    const QFontMetrics name(nameFont());
    const QFontMetrics family(familyFont());
    // The wider line wins, and the name line always counts 4 + 11 for the check mark, so selecting
    // the card needs no extra room for it.
    const int width = std::max(name.horizontalAdvance(theme_.name) + 4 + int(kCheckSize),
                               family.horizontalAdvance(theme_.fontFamily));
    const int height = name.height() + kSpacing + family.height() + kSpacing + 2 + dots_->sizeHint().height();
    return {width + 2 * kPadding, height + 2 * kPadding};
}

void ThemeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(6);
    const double border = borderWidth();
    // The pen is centred on its path, so the shape moves in by half the border (0.75 for a 1.5
    // border) to keep the stroke inside the widget; the corner radius shrinks by the same amount.
    const QRectF shape = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setBrush(Theme::pane().resolve());
    painter.setPen(QPen(borderColour(), border));
    painter.drawRoundedRect(shape, radius - border / 2, radius - border / 2);

    const QFontMetrics name(nameFont());
    const QRectF nameLine(kPadding, kPadding, width() - 2 * kPadding, name.height());
    if (isCurrent()) {
        const QRectF check(nameLine.right() - kCheckSize, nameLine.center().y() - kCheckSize / 2, kCheckSize,
                           kCheckSize);
        GlyphImage::paint(painter, check, QStringLiteral("checkmark.circle.fill"), Theme::accent(), false);
    }
    painter.setFont(nameFont());
    painter.setPen(Theme::text().resolve());
    // The check mark's room is left free on cards that are not current too, so a long name is
    // elided at the same width either way.
    painter.drawText(nameLine.adjusted(0, 0, -(kCheckSize + 4), 0), Qt::AlignLeft | Qt::AlignVCenter,
                     name.elidedText(theme_.name, Qt::ElideRight, int(nameLine.width() - kCheckSize - 4)));

    const QFontMetrics family(familyFont());
    const QRectF familyLine(kPadding, nameLine.bottom() + kSpacing, width() - 2 * kPadding, family.height());
    painter.setFont(familyFont());
    painter.setPen(Theme::textDim().resolve());
    painter.drawText(familyLine, Qt::AlignLeft | Qt::AlignVCenter,
                     family.elidedText(theme_.fontFamily, Qt::ElideRight, int(familyLine.width())));
}

void ThemeCard::resizeEvent(QResizeEvent*) { placeDots(); }

void ThemeCard::placeDots()
{
    // The same sum as in sizeHint() plus the top padding; a change to the spacing there has to be
    // made here too.
    const int top = kPadding + QFontMetrics(nameFont()).height() + kSpacing + QFontMetrics(familyFont()).height()
                    + kSpacing + 2;
    const QSize dots = dots_->sizeHint();
    dots_->setGeometry(kPadding, top, dots.width(), dots.height());
}

} // namespace tarnwick
