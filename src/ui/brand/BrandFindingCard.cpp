/*
 * Lays out and paints one finding as a single widget, and opens its fix on a click. The
 * constructor fixes the caption and title; pieces lists the texts to show at the moment, and
 * laidOut stacks them for a width and keeps the result for sizing, painting and hit testing alike.
 * A click on the pill only tells the state, whose openFixChanged signal then drops the layout and
 * has the card measured and drawn again with the fix in the pill's place. Whatever changes the
 * texts or fonts must reset laid_, since the kept layout is otherwise checked against the width
 * alone.
 */
#include "ui/brand/BrandFindingCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/preflight/PreflightCard.h"
#include "ui/strips/StripText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Status;

namespace {

constexpr double kSpacing = 12;
constexpr double kBlockSpacing = 6;
constexpr double kPillSides = 16;
constexpr double kPillHeight = 10;
constexpr double kArrow = 10;
constexpr double kArrowGap = 8;

QColor dim() { return Theme::textDim().resolve(); }
QColor plain() { return Theme::text().resolve(); }

QFont content(double size, QFont::Weight weight = QFont::Normal)
{
    return StripText::tracked(Typography::contentFont(size, weight));
}

QFont pillFont() { return Typography::contentFont(12, QFont::Medium); }

// The same texts recur on card after card of a run (the block labels, the
// guide's values, a finding found in file after file): each text is shaped
// once a font and width, and the cards share the lines.
struct LaidText {
    // Shared between the cache and the cards, so emptying the cache leaves the lines of cards that
    // still hold them alive. No colour is stored: it is set by the pen at painting.
    std::shared_ptr<QTextLayout> layout;
    double height = 0;
};

// Returns the lines of a text broken to a width, from the cache where possible. The cache is a
// plain static without a lock, which ties it to the main thread.
LaidText laidText(const QString& text, const QFont& font, double width, bool oneLine)
{
    constexpr qsizetype kKept = 4096;
    static QHash<QString, LaidText> kept;
    // The separators keep neighbouring parts of the key from running together, and the text comes
    // last, so nothing it contains can be taken for another part.
    const QString key = font.key() + u'\x1f' + QString::number(width) + u'\x1f' + QChar(oneLine ? u'1' : u'0')
                        + u'\x1f' + text;
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    // At 4096 texts the whole cache is dropped rather than single entries; what is still needed is
    // shaped again on demand.
    if (kept.size() >= kKept)
        kept.clear();
    LaidText laid{std::make_shared<QTextLayout>(text, font), 0};
    QTextOption option;
    // Wrapping prefers word boundaries but breaks inside a word too long for the line, such as a
    // file name, so that it stays within the card.
    option.setWrapMode(oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout->setTextOption(option);
    laid.layout->beginLayout();
    // Each line must be given its width before its height is read; the running height is then the
    // top of the next line.
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
    }
    laid.layout->endLayout();
    kept.insert(key, laid);
    return laid;
}

} // namespace

// The pieces laid out for one width: each text's lines and its top.
struct BrandFindingCard::Laid {
    int width = -1;
    QList<std::shared_ptr<QTextLayout>> layouts;
    QList<double> tops;
    QString caption;
    QFont captionFont;
    double captionTop = 0;
    double pillTop = 0;
    double height = 0;
};

// Keeps its own copy of the item, while the report is needed only for the key. The caption looks
// the name up and then sets it in capitals, whereas the title looks up the lower-case name:
// without a translation, a failed "Logo Size" reads "ERROR / LOGO SIZE" and "Off brand: logo
// size.".
BrandFindingCard::BrandFindingCard(BrandGuardianState& state, const Preflight::Report& report,
                                   const Preflight::Item& item, bool compact, QWidget* parent)
    : QWidget(parent),
      state_(state),
      item_(item),
      key_(BrandGuardianState::findingKey(report, item)),
      compact_(compact)
{
    const bool fails = item.status == Status::fail;
    kind_ = localized(fails ? u"ERROR"_s : u"WARNING"_s) + u" / "_s + localized(item.name).toUpper();
    const QString sentence = fails ? u"Off brand: %1."_s : u"Worth a look: %1."_s;
    title_ = pseudoMarked(localized(sentence).arg(localized(item.name.toLower())));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Fonts and so heights can change with the theme, so the layout is dropped first;
    // updateGeometry then makes the parent layout ask for the height again.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        laid_.reset();
        updateGeometry();
        update();
    });
    // A card without a fix looks the same whatever is opened, so it does not listen.
    if (hasFix())
        connect(&state_, &BrandGuardianState::openFixChanged, this, [this] {
            laid_.reset();
            updateGeometry();
            update();
        });
}

// Defaulted here because the unique_ptr needs the complete Laid to delete it, and the header only
// declares that type.
BrandFindingCard::~BrandFindingCard() = default;

QColor BrandFindingCard::colour(Status status)
{
    return status == Status::fail ? signalOrange() : Theme::warning();
}

QString BrandFindingCard::fixText(const Preflight::Item& item)
{
    QStringList parts;
    for (const QString& part : {item.fix, item.note})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(u' ');
}

std::optional<QString> BrandFindingCard::brandText() const
{
    return item_.expected.isEmpty() ? std::nullopt : std::optional(item_.expected);
}

bool BrandFindingCard::fixOpen() const { return hasFix() && state_.openFix().contains(key_); }

QString BrandFindingCard::shownFix() const { return fixOpen() ? localized(fixText(item_)) : QString(); }

// The order here is the order on the card. laidOut and paintEvent both call this and match the
// results by index, so the list may depend only on things whose change resets laid_.
QList<BrandFindingCard::Piece> BrandFindingCard::pieces() const
{
    // Values come from the check as they are: never looked up.
    QList<Piece> made{{title_, content(14, QFont::DemiBold), plain, 0},
                      {localized(u"Detected"_s), content(12), dim, kSpacing, true},
                      {item_.value, content(13), plain, kBlockSpacing}};
    if (brandText()) {
        made.append({localized(u"Brand"_s), content(12), dim, kSpacing, true});
        made.append({item_.expected, content(13), plain, kBlockSpacing});
    }
    if (fixOpen())
        made.append({shownFix(), Typography::contentFont(12), dim, kSpacing});
    return made;
}

// A label 60 wide and 15 high gives a pill of 16 + 60 + 8 + 10 + 16 = 110 by 10 + 15 + 10 = 35.
QSizeF BrandFindingCard::pillSize() const
{
    const QFontMetricsF metrics(pillFont());
    return QSizeF(2 * kPillSides + metrics.horizontalAdvance(localized(u"How to fix"_s)) + kArrowGap + kArrow,
                  2 * kPillHeight + std::max(metrics.height(), kArrow));
}

// Keeps one layout, for the width last asked. A call with another width replaces it, so a returned
// reference must not be held across such a call.
const BrandFindingCard::Laid& BrandFindingCard::laidOut(int width) const
{
    if (laid_ && laid_->width == width)
        return *laid_;
    laid_ = std::make_unique<Laid>();
    Laid& laid = *laid_;
    laid.width = width;
    const double room = std::max(1.0, double(width - 2 * padding()));
    double y = padding();

    // The caption shrinks to 70 % before it is cut.
    laid.captionFont = Mono::captionFont();
    // Steps down by 5 % until the caption fits. The small tolerance lets the last step run
    // although repeated subtraction drifts; if none fits, the smallest font stays and the text is
    // elided.
    for (double scale = 1.0; scale >= Mono::kLeastScale - 1e-9; scale -= 0.05) {
        laid.captionFont = Mono::captionFont(scale);
        if (QFontMetricsF(laid.captionFont).horizontalAdvance(kind_) <= room)
            break;
    }
    laid.caption = QFontMetricsF(laid.captionFont).elidedText(kind_, Qt::ElideRight, room);
    laid.captionTop = y;
    // The caption's row keeps the full-size height even when the font has shrunk, so the texts
    // below start at the same place on every card of the same padding.
    y += QFontMetricsF(Mono::captionFont()).height() + kSpacing;

    for (const Piece& piece : pieces()) {
        y += piece.gapBefore;
        const LaidText text = laidText(piece.text, piece.font, room, piece.oneLine);
        laid.layouts.append(text.layout);
        laid.tops.append(y);
        // Rounding each text up to whole pixels keeps the next one from starting on a fraction
        // because of this height.
        y += std::ceil(text.height);
    }
    // The same condition as in howToFixRect; in every other case pillTop stays 0 and means
    // nothing.
    if (hasFix() && !fixOpen()) {
        y += kSpacing;
        laid.pillTop = y;
        y += pillSize().height();
    }
    laid.height = y + padding();
    return laid;
}

// Lays the card out when needed, so the answer holds before the first paint too.
QRectF BrandFindingCard::howToFixRect() const
{
    if (!hasFix() || fixOpen())
        return {};
    return QRectF(QPointF(padding(), laidOut(width()).pillTop), pillSize());
}

QSize BrandFindingCard::sizeHint() const
{
    // At the width it has, once it has one: a layout asks for both.
    const int at = width() > 2 * padding() ? width() : 480;
    return QSize(480, heightForWidth(at));
}

QSize BrandFindingCard::minimumSizeHint() const { return QSize(2 * padding() + 120, 0); }

int BrandFindingCard::heightForWidth(int width) const { return int(std::ceil(laidOut(width).height)); }

void BrandFindingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool fails = item_.status == Status::fail;
    const double radius = PreflightCard::radius();
    QPainterPath shape;
    // Half a pixel in, the 1 wide outline covers whole pixels and is not cut at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QColor fill = PreflightCard::fill();
    if (!Theme::resolved().glass)
        fill.setAlphaF(fill.alphaF() * 0.6f);
    painter.fillPath(shape, fill);
    QColor tint = colour(item_.status);
    tint.setAlphaF(fails ? 0.08f : 0.06f);
    painter.fillPath(shape, tint);
    QColor edge = colour(item_.status);
    edge.setAlphaF(fails ? 0.35f : 0.2f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(shape);

    const Laid& laid = laidOut(width());
    painter.setFont(laid.captionFont);
    painter.setPen(Theme::readable(colour(item_.status)));
    painter.drawText(QRectF(padding(), laid.captionTop, width() - 2 * padding(), QFontMetricsF(Mono::captionFont()).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, laid.caption);
    // Made again for the inks alone, which are resolved now and so follow the theme; the lines
    // come from the kept layout.
    const QList<Piece> shown = pieces();
    for (qsizetype index = 0; index < laid.layouts.size() && index < shown.size(); ++index) {
        painter.setPen(shown[index].ink());
        laid.layouts[index]->draw(&painter, QPointF(padding(), laid.tops[index]));
    }
    const QRectF pill = howToFixRect();
    if (pill.isEmpty())
        return;
    // The inverse of the card's text: the pane colour on a text-coloured pill.
    QPainterPath face;
    face.addRoundedRect(pill, Theme::radius(10), Theme::radius(10));
    QColor ground = Theme::text().resolve();
    ground.setAlphaF(0.92f);
    painter.fillPath(face, ground);
    const QColor ink = Theme::pane().resolve();
    const QString label = localized(u"How to fix"_s);
    const double labelWidth = QFontMetricsF(pillFont()).horizontalAdvance(label);
    painter.setFont(pillFont());
    painter.setPen(ink);
    painter.drawText(QRectF(pill.left() + kPillSides, pill.top(), labelWidth + 1, pill.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
    SymbolCatalog::paint(painter,
                         QRectF(pill.left() + kPillSides + labelWidth + kArrowGap, pill.center().y() - kArrow / 2,
                                kArrow, kArrow),
                         u"arrow.up.right"_s, ink);
}

void BrandFindingCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Once the fix is open the rectangle is empty and contains no point, so later clicks reveal
    // nothing.
    if (event->button() == Qt::LeftButton && howToFixRect().contains(event->position()))
        state_.revealFix(key_);
    QWidget::mouseReleaseEvent(event);
}

void BrandFindingCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        laid_.reset();
    QWidget::changeEvent(event);
}

} // namespace tarnwick
