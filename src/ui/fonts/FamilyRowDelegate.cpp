/*
 * Measures and draws the three kinds of row in a font family list and answers their clicks and
 * tool tips. The rectangles from area() are the common ground: painting places switches, stars and
 * buttons in them, and hitAt() searches the same ones for the part under a point. A click runs
 * from editorEvent() through hitAt() to act(), which passes the change on to the actions, the
 * state or the library; helpEvent() uses hitAt() too. No row data is kept here: model, library
 * state and fonts are read on each call, so sizes and drawing follow what those hold at that
 * moment.
 */
#include "ui/fonts/FamilyRowDelegate.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "core/panes/MenuSymbol.h"
#include "ui/fonts/CompareStar.h"
#include "ui/fonts/FaceCharacters.h"
#include "ui/fonts/FaceSample.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyPainting.h"
#include "ui/fonts/FontFamilyModel.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/GlyphGrid.h"

#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using Kind = FontFamilyModel::Kind;
using Hit = FamilyRowDelegate::Hit;
namespace Paint = FamilyPainting;

constexpr double kFamilySwitch = 18;
constexpr double kFaceSwitch = 14;
constexpr double kHeaderSpacing = 8;
constexpr double kStyleSpacing = 10;
constexpr double kStyleAbove = 3;
constexpr double kActionsHeight = 22;
constexpr double kActionsBelow = 8;

// The order must match the list from actionTitles(), since area() and paintActions() pair the two
// by index. Reordering one alone would put a title on a button that does something else.
constexpr Hit kActionParts[] = {Hit::toggle, Hit::reveal, Hit::panes};

} // namespace

// The view becomes the QObject parent and so owns the delegate. The model, the actions and the
// characters are held by reference and must outlive it.
FamilyRowDelegate::FamilyRowDelegate(FontFamilyModel& model, FamilyActions& actions, FaceCharacters& characters,
                                     QListView& view)
    : QStyledItemDelegate(&view), model_(model), actions_(actions), characters_(characters), view_(view)
{
}

// The first title is worked out from the library and the family's faces, so its width can change
// with them and shift the two buttons after it. Callers therefore ask again each time and keep no
// copy.
QStringList FamilyRowDelegate::actionTitles(const FontFamily& family) const
{
    return {FamilyActions::toggleTitle(model_.state().library(), family.faces),
            localized(QString::fromUtf8(kRevealInFileManagerTitle)), localized(QStringLiteral("Show in Panes"))};
}

QString FamilyRowDelegate::weightLabel(const FontFace& face)
{
    return localizedNumbers(QStringLiteral("%lld"), {face.weightClass()});
}

// Follows the library's size up to the cap: a size of 20 gives 20, a size of 60 gives 28.
// sizeHint() and paintStyle() both use this value, which keeps the drawn line within the height
// the row asked for.
double FamilyRowDelegate::stylePreviewSize() const
{
    return std::min(model_.state().library().state().previewSize, kStylePreviewMost);
}

// The width is that of the preview alone, without the side margins. Text wraps and glyph tiles
// flow within it, so a different width can give a different height.
double FamilyRowDelegate::previewHeight(int row, double width) const
{
    const FontManagerState& state = model_.state();
    if (state.showGlyphs()) {
        // A face whose characters are not found counts as having none; paintFamily() then draws no
        // tiles for it.
        const QStringList* characters = characters_.find(model_.familyOf(row).representative());
        return GlyphGrid::gridHeight(characters ? characters->size() : 0, width);
    }
    const FontLibraryState& library = state.library().state();
    const double size = library.previewSize;
    // Only an empty sample text previews the face's own family name.
    const int lines = library.previewText.isEmpty()
                          ? Paint::previewLines(Paint::previewText(state.library(), model_.familyOf(row).representative()),
                                                size, width, 2)
                          : Paint::previewLines(library.previewText, size, width, 2);
    return lines * Paint::lineHeight(size);
}

// Heights are worked out for the viewport's present width and not for the option's rectangle. They
// also depend on the sample text, the preview size and the glyph mode, and no size change is
// signalled from here.
QSize FamilyRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int width = view_.viewport()->width();
    switch (model_.row(index.row()).kind) {
    case Kind::family:
        // Fixed parts come to 2 * 12 + 20 + 6 = 50, so a preview 40.2 high gives 90.2, rounded up
        // to 91. Rounding down would cut into the preview.
        return {width, int(std::ceil(2 * kAbove + kHeader + kGap + previewHeight(index.row(), width - 2 * kSide)))};
    case Kind::style:
        // The tallest of the switch, the preview line and the small text decides, so a tiny
        // preview size still leaves at least 2 * 3 + 14 = 20.
        return {width, int(std::ceil(2 * kStyleAbove +
                                     std::max({kFaceSwitch, Paint::lineHeight(stylePreviewSize()),
                                               QFontMetricsF(Paint::rowSmallFont()).height()})))};
    case Kind::actions: return {width, int(kActionsHeight + kActionsBelow)};
    }
    return {};
}

// Takes off the same margins as sizeHint(), so both get the same height for a row as wide as the
// viewport: 400 wide leaves 368 for the preview.
QRectF FamilyRowDelegate::previewBox(const QRectF& rect, int row) const
{
    const double top = rect.top() + kAbove + kHeader + kGap;
    return {rect.left() + kSide, top, rect.width() - 2 * kSide, previewHeight(row, rect.width() - 2 * kSide)};
}

// Painting and hit-testing both rely on this, so a part moved here moves for both. Each kind of
// row answers only for its own parts; an empty rectangle contains no point, which lets hitAt() try
// every part on any row.
QRectF FamilyRowDelegate::area(const QRectF& rect, int row, Hit part) const
{
    const FontFamilyModel::Row& shown = model_.row(row);
    const FontFamily& family = model_.familyOf(row);
    switch (shown.kind) {
    case Kind::family: {
        const double middle = rect.top() + kAbove + kHeader / 2;
        const QRectF toggle = Paint::switchRect(rect.left() + kSide, middle, kFamilySwitch);
        if (part == Hit::familySwitch)
            return toggle;
        if (part == Hit::favorite) {
            // The star comes after texts of varying width, so their advances are added up in the
            // order and fonts paintFamily() draws them with. A change to a text, font or gap there
            // has to be made here too, or the star would overlap the count or drift away from it.
            double x = toggle.right() + kHeaderSpacing + Paint::advance(Paint::rowNameFont(), family.name) +
                       kHeaderSpacing;
            x += Paint::advance(Paint::rowSmallFont(), FontLibrary::familyFormats(family.faces)) + kHeaderSpacing;
            x += Paint::advance(Paint::rowSmallFont(QFont::DemiBold), Paint::countText(family.faces.size())) +
                 kHeaderSpacing;
            return Paint::symbolRect(x, middle, 13);
        }
        if (part == Hit::row)
            return rect;
        return {};
    }
    case Kind::style: {
        const double middle = rect.center().y();
        const QRectF toggle = Paint::switchRect(rect.left() + kStyleIndent, middle, kFaceSwitch);
        if (part == Hit::faceSwitch)
            return toggle;
        if (part == Hit::compareStar)
            return Paint::symbolRect(toggle.right() + kStyleSpacing, middle, 12);
        return {};
    }
    case Kind::actions: {
        const QFont font = Paint::rowButtonFont();
        double x = rect.left() + kStyleIndent;
        const QStringList titles = actionTitles(family);
        // Each button starts where the one before it ends plus the gap, so the loop has to measure
        // all the buttons before the wanted one. With a left edge of 0 and a first title 40 wide,
        // that button spans 34 to 82 and the second starts at 90.
        for (int i = 0; i < 3; ++i) {
            const QRectF button(x, rect.top(), Paint::advance(font, titles[i]) + 8, kActionsHeight);
            if (kActionParts[i] == part)
                return button;
            x = button.right() + kHeaderSpacing;
        }
        return {};
    }
    }
    return {};
}

// The point and the rectangle must be in the same coordinates; both event handlers pass the
// option's rectangle and the event's position.
FamilyRowDelegate::Hit FamilyRowDelegate::hitAt(const QRectF& rect, int row, QPointF point) const
{
    if (!rect.contains(point))
        return Hit::none;
    // The small parts are tried before the row itself, because a family row's own area covers them
    // all and would take every click if it came first.
    for (const Hit part : {Hit::familySwitch, Hit::favorite, Hit::faceSwitch, Hit::compareStar, Hit::toggle,
                           Hit::reveal, Hit::panes})
        if (area(rect, row, part).contains(point))
            return part;
    // What is left of a family row, the chevron and the preview included, counts as the row. On
    // style and action rows the space between the parts answers to nothing.
    return model_.row(row).kind == Kind::family ? Hit::row : Hit::none;
}

// The base class is not called, so the style's own background, selection and focus drawing do not
// appear.
void FamilyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF rect = option.rect;
    const int row = index.row();
    // The view uses one painter for many rows, so the font, pen and hints set here must not leak
    // into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (model_.row(row).kind) {
    case Kind::family: paintFamily(*painter, rect, row); break;
    case Kind::style: paintStyle(*painter, rect, row); break;
    case Kind::actions: paintActions(*painter, rect, row); break;
    }
    if (model_.row(row).endsItem) {
        // Without antialiasing the one-point divider stays a crisp line and is not spread over two
        // pixel rows.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->fillRect(QRectF(rect.left(), rect.bottom(), rect.width(), 1),
                          Paint::faded(Theme::stroke().resolve(), 0.4));
    }
    painter->restore();
}

// The header is drawn from left to right, then the preview or the glyph grid below it in
// previewBox().
void FamilyRowDelegate::paintFamily(QPainter& painter, const QRectF& rect, int row) const
{
    const FontManagerState& state = model_.state();
    FontLibrary& library = state.library();
    const FontFamily& family = model_.familyOf(row);
    // The tint follows the family selected in the manager's state, compared by name, and not the
    // view's own selection. It goes first so that everything else lies on top of it.
    if (state.selected() && state.selected()->name == family.name)
        painter.fillRect(rect, Paint::faded(Theme::accentTint(), 0.35));

    const double middle = rect.top() + kAbove + kHeader / 2;
    const QRectF toggle = area(rect, row, Hit::familySwitch);
    Paint::paintSwitch(painter, toggle, FamilyActions::level(library, family.faces));
    // Draws one header text and returns where the next begins, its width plus a gap of 8 further
    // on. This is the same walk area() makes to find the favourite star.
    const auto text = [&](double x, const QFont& font, const QColor& ink, const QString& words) {
        painter.setFont(font);
        painter.setPen(ink);
        const double width = Paint::advance(font, words);
        painter.drawText(QRectF(x, rect.top() + kAbove, width, kHeader), Qt::AlignLeft | Qt::AlignVCenter, words);
        return x + width + kHeaderSpacing;
    };
    double x = toggle.right() + kHeaderSpacing;
    x = text(x, Paint::rowNameFont(), state.previewInk(), family.name);
    x = text(x, Paint::rowSmallFont(), state.dimInk(), FontLibrary::familyFormats(family.faces));
    text(x, Paint::rowSmallFont(QFont::DemiBold), state.previewInk(), Paint::countText(family.faces.size()));
    const bool favorite = library.state().favorites.contains(family.name);
    Paint::paintSymbol(painter, area(rect, row, Hit::favorite), favorite ? QStringLiteral("star.fill") : QStringLiteral("star"),
                       favorite ? Theme::signalYellow() : state.dimInk());
    const bool unfolded = state.expanded().contains(family.name);
    Paint::paintSymbol(painter, Paint::symbolRect(rect.right() - kSide - 12, middle, 12),
                       unfolded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), state.dimInk());

    const QRectF box = previewBox(rect, row);
    const FontFace& face = family.representative();
    if (state.showGlyphs()) {
        // The painter's clip tells the grid which part needs drawing. QPainter gives an empty
        // rectangle when no clip is set, and then the whole box is passed; taken literally, an
        // empty clip would leave the grid blank.
        if (const QStringList* characters = characters_.find(face))
            GlyphGrid::paintTiles(painter, box.topLeft(), box.width(), *characters,
                                  FaceSample::sampleFont(library, face, GlyphGrid::kGlyphSize),
                                  GlyphGrid::tileFill(state.lightPreview()), GlyphGrid::tileInk(state.lightPreview()),
                                  painter.clipBoundingRect().isEmpty() ? box : painter.clipBoundingRect());
        return;
    }
    Paint::paintPreview(painter, box, library, face, library.state().previewSize, Paint::previewText(library, face),
                        state.previewInk(), state.centered());
}

// Lays the row out from both ends: switch, star and name from the left, the weight from the right,
// and the preview gets what remains between them. The row must be a style row, since its face is
// dereferenced unchecked.
void FamilyRowDelegate::paintStyle(QPainter& painter, const QRectF& rect, int row) const
{
    const FontManagerState& state = model_.state();
    FontLibrary& library = state.library();
    const FontFace& face = *model_.faceOf(row);
    // A single face is either on or off, so the switch needs no level in between, unlike the
    // family's.
    const bool active = !FamilyActions::hasInactive(library, {face});
    const QRectF toggle = area(rect, row, Hit::faceSwitch);
    Paint::paintSwitch(painter, toggle, active ? ActivationSwitch::Level::on : ActivationSwitch::Level::off);
    const bool starred = CompareStar::starred(library, face);
    const QRectF star = area(rect, row, Hit::compareStar);
    Paint::paintSymbol(painter, star, starred ? QStringLiteral("star.fill") : QStringLiteral("star"),
                       starred ? Theme::signalYellow() : state.dimInk());

    const QFont small = Paint::rowSmallFont();
    const QRectF name(star.right() + kStyleSpacing, rect.top(), kStyleNameWidth, rect.height());
    painter.setFont(small);
    painter.setPen(state.dimInk());
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(small).elidedText(face.style, Qt::ElideRight, kStyleNameWidth));

    const QFont weight = Paint::rowCodeFont();
    const QString weightText = weightLabel(face);
    const double weightWidth = Paint::advance(weight, weightText);
    // The weight is measured first because its left edge limits the preview. In a row from 0 to
    // 400 a label 24 wide starts at 360, and the preview ends 10 before it, at 350.
    const QRectF weightBox(rect.right() - kSide - weightWidth, rect.top(), weightWidth, rect.height());
    // Only the font changes; the pen keeps the dim ink set for the style name.
    painter.setFont(weight);
    painter.drawText(weightBox, Qt::AlignRight | Qt::AlignVCenter, weightText);

    const double size = stylePreviewSize();
    const double line = Paint::lineHeight(size);
    const double left = name.right() + kStyleSpacing;
    // The box is centred on the row's middle. In a narrow view the name can reach past the weight,
    // and the lower limit of 0 keeps the width from going negative.
    const QRectF box(left, rect.center().y() - line / 2, std::max(0.0, weightBox.left() - kStyleSpacing - left), line);
    Paint::paintPreview(painter, box, library, face, size, Paint::previewText(library, face), state.previewInk(),
                        state.centered());
}

void FamilyRowDelegate::paintActions(QPainter& painter, const QRectF& rect, int row) const
{
    const FontManagerState& state = model_.state();
    const FontFamily& family = model_.familyOf(row);
    const QStringList titles = actionTitles(family);
    painter.setFont(Paint::rowButtonFont());
    // On the light preview the buttons take the preview's ink in place of the accent colour.
    painter.setPen(state.lightPreview() ? state.previewInk() : Theme::accentText());
    for (int i = 0; i < 3; ++i)
        painter.drawText(area(rect, row, kActionParts[i]), Qt::AlignCenter, titles[i]);
}

// The hit must come from hitAt() for the same row: the face cases dereference the row's face,
// which they can do because only style rows yield those hits.
void FamilyRowDelegate::act(int row, Hit hit) const
{
    FontManagerState& state = model_.state();
    // A copy and not a reference, so the family stays whole while an action changes the library
    // and the model behind it.
    const FontFamily family = model_.familyOf(row);
    switch (hit) {
    case Hit::none: return;
    case Hit::row: state.selectFamily(family); return;
    // The switch in the header and the button in the action row do the same thing to the same
    // faces.
    case Hit::familySwitch:
    case Hit::toggle: actions_.toggleFamily(family.faces); return;
    case Hit::favorite: state.library().toggleFavorite(family.name); return;
    case Hit::faceSwitch: actions_.toggleFace(*model_.faceOf(row)); return;
    case Hit::compareStar: state.library().toggleFavoriteFace(*model_.faceOf(row)); return;
    case Hit::reveal: actions_.revealFaces(family.faces); return;
    case Hit::panes: actions_.showInPanes(family); return;
    }
}

bool FamilyRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    const Paint::Click click = Paint::leftClick(*event, index);
    // Acts only when the helper reports the point of a left-button release; other events change
    // nothing here, though they may still be reported as taken.
    if (click.release)
        act(index.row(), hitAt(option.rect, index.row(), *click.release));
    return click.taken;
}

bool FamilyRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (!index.isValid())
        return false;
    const FontLibrary& library = model_.state().library();
    const int row = index.row();
    QString help;
    switch (hitAt(option.rect, row, event->pos())) {
    // The level is worked out afresh from the library, so the tip matches the switch as it would
    // be painted now.
    case Hit::familySwitch: help = Paint::switchHelp(FamilyActions::level(library, model_.familyOf(row).faces)); break;
    case Hit::faceSwitch:
        help = Paint::switchHelp(FamilyActions::level(library, {*model_.faceOf(row)}));
        break;
    case Hit::compareStar:
        help = CompareStar::help(library, *model_.faceOf(row));
        break;
    // The favourite star, the text buttons and the bare row leave the help empty, and the empty
    // string still goes to showHelp().
    default: break;
    }
    return Paint::showHelp(*event, *view, help);
}

} // namespace tarnwick
