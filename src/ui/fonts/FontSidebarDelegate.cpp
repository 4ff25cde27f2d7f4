/*
 * Measuring and painting share the same paddings and font helpers, so a change to one of them
 * keeps the row height and its contents in step. Both read the whole Row straight from the model,
 * by row number, instead of going through data(). A row is painted from the outside in: tint, then
 * the symbols from the left while a running x moves on, then the count at the right, and last the
 * title in the space that remains.
 */
#include "ui/fonts/FontSidebarDelegate.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/FontSidebarModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

using Row = FontSidebarModel::Row;
using Type = FontSidebarModel::Type;
using Dot = FontSidebarModel::Dot;

constexpr double kHeadingAbove = 14;
constexpr double kHeadingBelow = 4;
constexpr double kRowPad = 4;
constexpr double kDotGap = 8;
constexpr double kFolderGap = 6;
constexpr double kFolderGlyph = 11;

// The theme's tracking is an absolute distance added between letters. It widens text, so measuring
// and drawing both have to use a font that went through here.
QFont tracked(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QFont headingFont() { return tracked(Typography::font(11, QFont::DemiBold)); }
QFont titleFont() { return tracked(Typography::contentFont(13)); }
QFont countFont() { return tracked(Typography::font(11)); }

double rowHeight()
{
    // The taller of text and folder symbol decides: text 16 high gives 4 + 16 + 4 = 24, and a very
    // small font still leaves 4 + 11 + 4 = 19. Section and folder rows share the result.
    return std::ceil(kRowPad + std::max(QFontMetricsF(titleFont()).height(), kFolderGlyph) + kRowPad);
}

} // namespace

FontSidebarDelegate::FontSidebarDelegate(FontSidebarModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

QSize FontSidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Row& row = model_.row(index.row());
    // Rounded up so that no text is cut: a heading font 13.5 high gives 14 + 13.5 + 4 = 31.5,
    // hence 32. Naming and ordinary rows include the gap of 2 below them; a heading has none.
    const double height = row.type == Type::heading ? kHeadingAbove + QFontMetricsF(headingFont()).height() + kHeadingBelow
                          : row.type == Type::naming ? namingHeight_ + kGap
                                                     : rowHeight() + kGap;
    return {option.rect.width(), int(std::ceil(height))};
}

QRectF FontSidebarDelegate::chevronHitBox(const QRect& rect)
{
    // Takes 12 + 9 + 4 = 25 points over the full row height. No indent is counted, so it fits
    // depth-0 rows only; callers check hasChevron first.
    return QRectF(rect.left(), rect.top(), kSide + kChevron + 4, rect.height());
}

void FontSidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Row& row = model_.row(index.row());
    if (row.type == Type::naming)
        return; // its field lies over it
    const QColor dim = Theme::textDim().resolve();
    // The view uses one painter for all its rows, so each path out from here on must restore it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (row.type == Type::heading) {
        const QRectF box = QRectF(option.rect).adjusted(kSide, kHeadingAbove, -kSide, -kHeadingBelow);
        painter->setFont(headingFont());
        painter->setPen(dim);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(headingFont()).elidedText(row.title, Qt::ElideRight, box.width()));
        painter->restore();
        return;
    }

    // Leaves the gap out of the tint, so that tinted and neighbouring rows do not touch.
    const QRectF whole = QRectF(option.rect).adjusted(0, 0, 0, -kGap);
    if (row.section == model_.state().section()) {
        QPainterPath shape;
        const double radius = Theme::cornerRadius();
        shape.addRoundedRect(whole, radius, radius);
        painter->fillPath(shape, Theme::accentTint());
    }
    // The running left edge. At depth 0 the chevron starts at 12, the folder at 12 + 9 + 6 = 27
    // and the title at 27 + 11 + 6 = 44; at depth 1 the folder starts at 28 and the title at 45,
    // nearly in line.
    double left = whole.left() + kSide + kIndent * row.depth;
    const double middle = whole.center().y();
    if (row.type == Type::folder) {
        if (row.hasChevron) {
            const QRectF chevron(left, middle - kChevron / 2, kChevron, kChevron);
            GlyphImage::paint(*painter, chevron,
                              row.collapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"), dim,
                              false);
            left += kChevron + kFolderGap;
        }
        GlyphImage::paint(*painter, QRectF(left, middle - kFolderGlyph / 2, kFolderGlyph, kFolderGlyph),
                          QStringLiteral("folder"), dim, false);
        left += kFolderGlyph + kFolderGap;
    } else if (row.dot != Dot::none) {
        const QColor ink = row.dot == Dot::green ? matchGreen() : dim;
        // The 1.5 pen is centred on the ellipse, so a path of 7.5 inset by 0.75 comes out exactly
        // 9 wide.
        const QRectF dot(left + 0.75, middle - kDot / 2 + 0.75, kDot - 1.5, kDot - 1.5);
        painter->setPen(QPen(ink, 1.5));
        painter->setBrush(row.dot == Dot::green ? QBrush(ink) : QBrush(Qt::NoBrush));
        painter->drawEllipse(dot);
        left += kDot + kDotGap;
    }

    // Measured before the title, which may use only what the count leaves.
    const QString count = localizedNumbers(QStringLiteral("%lld"), {qint64(row.count)});
    const QFontMetricsF countMetrics(countFont());
    const double countWidth = countMetrics.horizontalAdvance(count);
    const double right = whole.right() - kSide;
    painter->setFont(countFont());
    painter->setPen(dim);
    painter->drawText(QRectF(right - countWidth, whole.top(), countWidth, whole.height()),
                      Qt::AlignRight | Qt::AlignVCenter, count);

    // In a row 200 wide with a count 14 wide, a title from 44 ends at 188 - 14 - 8 = 166 and is
    // 122 wide. The floor at 0 keeps a very narrow column from giving a negative width.
    const QRectF title(left, whole.top(), std::max(0.0, right - countWidth - kDotGap - left), whole.height());
    painter->setFont(titleFont());
    painter->setPen(Theme::text().resolve());
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(titleFont()).elidedText(row.title, Qt::ElideRight, title.width()));
    painter->restore();
}

} // namespace tarnwick
