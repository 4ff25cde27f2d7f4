/*
 * Draws the catalogue's rows and turns clicks on them into actions. Painting and hit testing both
 * take the controls' rectangles from area, so a control answers where it is drawn, and sizeHint
 * adds up the same spacings. A click goes from editorEvent through hitAt to act, which changes the
 * expanded set or the favourites, or calls the family actions. Painting has an effect of its own:
 * a family row without its preview face asks for that style. A timer turns the progress arcs while
 * downloads run.
 */
#include "ui/fonts/GoogleRowDelegate.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "fonts/google/GoogleFonts.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "ui/fonts/CompareStar.h"
#include "ui/fonts/FamilyPainting.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/GoogleFamilyActions.h"
#include "ui/fonts/GoogleFamilyModel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/TurningArc.h"

#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = GoogleFamilyModel::Kind;
using Hit = GoogleRowDelegate::Hit;
using Trailing = GoogleFamilyActions::Trailing;
namespace Paint = FamilyPainting;

constexpr double kFamilySwitch = 18;
constexpr double kHeaderSpacing = 8;
constexpr double kStyleSpacing = 10;
constexpr double kStyleAbove = 3;
// Comes on top of kStyleAbove, which a style row has above and below its line: 8 more after an
// item's last style, 4 between two styles.
constexpr double kItemBelow = 8;
constexpr double kBetweenStyles = 4;
constexpr double kChevron = 12;
constexpr double kArc = 12;
constexpr double kStar = 12;

} // namespace

GoogleRowDelegate::GoogleRowDelegate(GoogleFamilyModel& model, GoogleFamilyActions& actions, QListView& view)
    : QStyledItemDelegate(&view), model_(model), actions_(actions), view_(view), turning_(new QTimer(this))
{
    turning_->setInterval(50);
    connect(turning_, &QTimer::timeout, this, [this] { turn(); });
    GoogleFonts* google = &actions_.google();
    // Runs the timer only while something downloads and motion is not reduced, so an idle list is
    // not repainted. The pointer is captured by value, because the lambda outlives this
    // constructor's locals.
    const auto follow = [this, google] {
        if (google->downloading().isEmpty() || Motion::reduced())
            turning_->stop();
        else
            turning_->start();
    };
    connect(google, &GoogleFonts::downloadingChanged, this, follow);
    // Downloads may already be running when the delegate is made, and the signal would not tell of
    // them.
    follow();
}

void GoogleRowDelegate::turn()
{
    // Twelve steps of 30 degrees, one each 50 ms, make a full turn in 600 ms.
    angle_ = (angle_ + 30) % 360;
    // All arcs share the one angle, so the whole viewport is updated instead of single rows.
    view_.viewport()->update();
}

QString GoogleRowDelegate::designersText(const QStringList& designers) { return designers.join(u", "_s); }

// "700i" becomes "700", while "400" stays as it is.
QString GoogleRowDelegate::variantCode(const QString& variant)
{
    return variant.endsWith(u'i') ? variant.chopped(1) : variant;
}

// Follows the library's preview size up to the limit, so style rows stop growing where family rows
// go on.
double GoogleRowDelegate::stylePreviewSize() const
{
    return std::min(model_.state().library().state().previewSize, kStylePreviewMost);
}

// Without a preview text the family's own name stands in, so the row still has words to show.
QString GoogleRowDelegate::placeholderText(int row) const
{
    const QString& text = model_.state().library().state().previewText;
    return text.isEmpty() ? model_.familyOf(row).family : text;
}

// Measured on the placeholder text whether or not the face is there, so a row keeps its height
// when its preview style arrives.
double GoogleRowDelegate::previewHeight(int row, double width) const
{
    const double size = model_.state().library().state().previewSize;
    return Paint::previewLines(placeholderText(row), size, width, 2) * Paint::lineHeight(size);
}

QSize GoogleRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Taken from the viewport, since the number of preview lines, and with it the row's height,
    // depends on the width.
    const int width = view_.viewport()->width();
    const GoogleFamilyModel::Row& shown = model_.row(index.row());
    if (shown.kind == Kind::family)
        return {width, int(std::ceil(2 * kAbove + kHeader + kGap + previewHeight(index.row(), width - 2 * kSide)))};
    const double line =
        std::max({kStar, Paint::lineHeight(stylePreviewSize()), QFontMetricsF(Paint::rowSmallFont()).height()});
    // Rounded up so that nothing is cut off: a line of 18.4 gives 6 + 18.4 + 8 = 32.4, so 33, for
    // an item's last style, and 28.4, so 29, between styles.
    return {width, int(std::ceil(2 * kStyleAbove + line + (shown.endsItem ? kItemBelow : kBetweenStyles)))};
}

QRectF GoogleRowDelegate::previewBox(const QRectF& rect, int row) const
{
    const double top = rect.top() + kAbove + kHeader + kGap;
    return {rect.left() + kSide, top, rect.width() - 2 * kSide, previewHeight(row, rect.width() - 2 * kSide)};
}

QRectF GoogleRowDelegate::area(const QRectF& rect, int row, Hit part) const
{
    const GoogleFamilyModel::Row& shown = model_.row(row);
    if (shown.kind == Kind::style) {
        // The star is the only target in a style row; the empty rectangle of the other parts
        // contains no point.
        if (part != Hit::compareStar)
            return {};
        const double below = shown.endsItem ? kItemBelow : kBetweenStyles;
        // Takes the parts of sizeHint's sum off again, so the space below does not pull the line
        // down: a last style 33 high has its middle at 3 + (33 - 6 - 8) / 2 = 12.5 from the top.
        const double middle = rect.top() + kStyleAbove + (rect.height() - 2 * kStyleAbove - below) / 2;
        return Paint::symbolRect(rect.left() + kStyleIndent, middle, kStar);
    }
    const double middle = rect.top() + kAbove + kHeader / 2;
    switch (part) {
    case Hit::familySwitch: return Paint::switchRect(rect.left() + kSide, middle, kFamilySwitch);
    case Hit::trailing: {
        // Laid out from the right edge inwards: the side inset, the chevron, a spacing, then the
        // control that ends here.
        const double right = rect.right() - kSide - kChevron - kHeaderSpacing;
        const Trailing trailing = actions_.trailing(model_.familyOf(row));
        if (trailing == Trailing::progress)
            return {right - kArc, middle - kArc / 2, kArc, kArc};
        // The title is drawn centred, so the extra 8 leaves 4 on either side. The width follows
        // the localized title and changes with the family's state.
        const double width = Paint::advance(Paint::rowButtonFont(), GoogleFamilyActions::trailingTitle(trailing)) + 8;
        return {right - width, middle - kHeader / 2, width, kHeader};
    }
    case Hit::row: return rect;
    default: return {};
    }
}

// The controls are tested before the row, because the row's area covers them too.
GoogleRowDelegate::Hit GoogleRowDelegate::hitAt(const QRectF& rect, int row, QPointF point) const
{
    if (!rect.contains(point))
        return Hit::none;
    const GoogleFamilyModel::Row& shown = model_.row(row);
    // A click beside the star does nothing, so a style row never folds its family.
    if (shown.kind == Kind::style)
        return area(rect, row, Hit::compareStar).contains(point) ? Hit::compareStar : Hit::none;
    if (area(rect, row, Hit::familySwitch).contains(point))
        return Hit::familySwitch;
    // The arc is no target: a click on it counts as one on the row and folds or unfolds the
    // family.
    if (actions_.trailing(model_.familyOf(row)) != Trailing::progress &&
        area(rect, row, Hit::trailing).contains(point))
        return Hit::trailing;
    return Hit::row;
}

void GoogleRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF rect = option.rect;
    const int row = index.row();
    // The view uses the same painter for other rows, so font, pen and hints must not leak out.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (model_.row(row).kind == Kind::family)
        paintFamily(*painter, rect, row);
    else
        paintStyle(*painter, rect, row);
    if (model_.row(row).endsItem) {
        // Smoothing could spread the one-pixel divider over two rows of pixels.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1),
                          Paint::faded(Theme::stroke().resolve(), 0.4));
    }
    painter->restore();
}

void GoogleRowDelegate::paintFamily(QPainter& painter, const QRectF& rect, int row) const
{
    const FontManagerState& state = model_.state();
    FontLibrary& library = state.library();
    const GoogleFamily& family = model_.familyOf(row);
    const double middle = rect.top() + kAbove + kHeader / 2;
    const QRectF toggle = area(rect, row, Hit::familySwitch);
    Paint::paintSwitch(painter, toggle, actions_.level(family));

    const QRectF chevron = Paint::symbolRect(rect.right() - kSide - kChevron, middle, kChevron);
    const bool unfolded = state.expanded().contains(family.family);
    Paint::paintSymbol(painter, chevron, unfolded ? u"chevron.up"_s : u"chevron.down"_s, state.dimInk());
    const Trailing trailing = actions_.trailing(family);
    const QRectF control = area(rect, row, Hit::trailing);
    if (trailing == Trailing::progress) {
        TurningArc::paintArc(painter, control, state.dimInk(), Motion::reduced() ? 0 : angle_);
    } else {
        painter.setFont(Paint::rowButtonFont());
        painter.setPen(state.lightPreview() ? state.previewInk() : Theme::accentText());
        painter.drawText(control, Qt::AlignCenter, GoogleFamilyActions::trailingTitle(trailing));
    }

    // The words between the switch and the trailing control must stop here.
    const double end = control.left() - kHeaderSpacing;
    // Draws one piece of text, elided to the room left, and returns where the next begins: 60 wide
    // at x = 100 gives 100 + 60 + 8 = 168. Once x reaches the end it comes back unchanged, so the
    // pieces after it are left out too.
    const auto text = [&](double x, const QFont& font, const QColor& ink, const QString& words) {
        if (x >= end)
            return x;
        painter.setFont(font);
        painter.setPen(ink);
        const QString shown = QFontMetricsF(font).elidedText(words, Qt::ElideRight, end - x);
        const double width = std::min(end - x, Paint::advance(font, shown));
        painter.drawText(QRectF(x, rect.top() + kAbove, width, kHeader), Qt::AlignLeft | Qt::AlignVCenter, shown);
        return x + width + kHeaderSpacing;
    };
    double x = toggle.right() + kHeaderSpacing;
    x = text(x, Paint::rowNameFont(), state.previewInk(), family.family);
    x = text(x, Paint::rowSmallFont(), state.dimInk(), family.category);
    x = text(x, Paint::rowSmallFont(QFont::DemiBold), state.previewInk(), Paint::countText(family.variants.size()));
    if (!family.designers.isEmpty())
        text(x, Paint::rowSmallFont(), state.dimInk(), designersText(family.designers));

    const QRectF box = previewBox(rect, row);
    const double size = library.state().previewSize;
    if (const std::optional<FontFace> face = actions_.previewFace(family)) {
        Paint::paintPreview(painter, box, library, *face, size, Paint::previewText(library, *face), state.previewInk(),
                            state.centered());
        // Leaves before the request at the end, so only a row without its preview face gets there.
        return;
    }
    Paint::paintPlaceholder(painter, box, size, placeholderText(row),
                            Paint::faded(state.dimInk(), kPlaceholderStrength), state.centered());
    // On screen without its preview style: ask for it.
    actions_.downloadPreview(family);
}

void GoogleRowDelegate::paintStyle(QPainter& painter, const QRectF& rect, int row) const
{
    const FontManagerState& state = model_.state();
    FontLibrary& library = state.library();
    const GoogleFamily& family = model_.familyOf(row);
    const QString& variant = model_.row(row).variant;
    const std::optional<FontFace> face = actions_.styleFace(family, variant);
    const QRectF star = area(rect, row, Hit::compareStar);
    // Taken from the star, so name, code and preview share the line's middle that area worked out.
    const double middle = star.center().y();
    const bool starred = face && CompareStar::starred(library, *face);
    // A style whose file is not scanned has no face to mark; its star is drawn at half strength,
    // and act ignores a click on it.
    Paint::paintSymbol(painter, star, starred ? u"star.fill"_s : u"star"_s,
                       starred ? Theme::signalYellow() : Paint::faded(state.dimInk(), face ? 1.0 : 0.5));

    const QFont small = Paint::rowSmallFont();
    // A fixed width whatever the style is called, so the previews of all styles start at the same
    // x.
    const QRectF name(star.right() + kStyleSpacing, middle - kHeader / 2, kStyleNameWidth, kHeader);
    painter.setFont(small);
    painter.setPen(state.dimInk());
    const QString style = GoogleFamily::styleName(variant);
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(small).elidedText(style, Qt::ElideRight, kStyleNameWidth));

    const QFont code = Paint::rowCodeFont();
    const QString codeText = variantCode(variant);
    const double codeWidth = Paint::advance(code, codeText);
    const QRectF codeBox(rect.right() - kSide - codeWidth, middle - kHeader / 2, codeWidth, kHeader);
    painter.setFont(code);
    painter.drawText(codeBox, Qt::AlignRight | Qt::AlignVCenter, codeText);

    const double size = stylePreviewSize();
    const double line = Paint::lineHeight(size);
    const double left = name.right() + kStyleSpacing;
    // The preview gets what lies between name and code. In a narrow view that can fall below zero,
    // as with left 200 and the code at 205: 205 - 10 - 200 = -5, which becomes 0.
    const QRectF box(left, middle - line / 2, std::max(0.0, codeBox.left() - kStyleSpacing - left), line);
    if (face)
        Paint::paintPreview(painter, box, library, *face, size, Paint::previewText(library, *face), state.previewInk(),
                            state.centered());
    else
        Paint::paintPlaceholder(painter, box, size, placeholderText(row),
                                Paint::faded(state.dimInk(), kStylePlaceholderStrength), state.centered());
}

void GoogleRowDelegate::act(int row, Hit hit) const
{
    // A copy, so the family stays valid should the model replace its list while the action runs.
    const GoogleFamily family = model_.familyOf(row);
    FontManagerState& state = model_.state();
    switch (hit) {
    case Hit::none: return;
    case Hit::row: {
        QSet<QString> unfolded = state.expanded();
        // remove tells whether the name was in the set: an open family is folded, otherwise it is
        // added. The model hears of it through expandedChanged and inserts or removes the rows.
        if (!unfolded.remove(family.family))
            unfolded.insert(family.family);
        state.setExpanded(unfolded);
        return;
    }
    case Hit::familySwitch: actions_.toggle(family); return;
    case Hit::trailing: actions_.pressTrailing(family); return;
    case Hit::compareStar:
        if (const std::optional<FontFace> face = actions_.styleFace(family, model_.row(row).variant))
            state.library().toggleFavoriteFace(*face);
        return;
    }
}

bool GoogleRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    // Only a release carries a point, so the action comes when the button is let go and goes by
    // where that happened. The result tells the view whether the event was used up.
    const Paint::Click click = Paint::leftClick(*event, index);
    if (click.release)
        act(index.row(), hitAt(option.rect, index.row(), *click.release));
    return click.taken;
}

bool GoogleRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (!index.isValid())
        return false;
    const int row = index.row();
    QString help;
    // The same hit test as for clicks, so the tip belongs to the control that a press there would
    // reach.
    switch (hitAt(option.rect, row, event->pos())) {
    case Hit::familySwitch: help = localized(u"Activate: downloads all styles and registers them"_s); break;
    case Hit::compareStar:
        help = CompareStar::help(model_.state().library(),
                                 actions_.styleFace(model_.familyOf(row), model_.row(row).variant));
        break;
    default: break;
    }
    return Paint::showHelp(*event, *view, help);
}

} // namespace tarnwick
