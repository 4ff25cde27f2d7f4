/*
 * Draws the clip cards and keeps the list as tall as they need. geometry is the one source of
 * measurements: the delegate sizes and paints from it, and cardRect and heightForWidth take hit
 * areas and total height from it. A changed choice runs through followChoices into an EasedValue
 * whose steps repaint the viewport, and paint reads it back through chosenness. A change of texts,
 * width or deck flags has to end in relayout, which measures again and sets the height. Clicks and
 * menu requests go out through the actions with the row and its present choice.
 */
#include "ui/clips/ClipRows.h"

#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/clips/ClipRowModel.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/EasedValue.h"
#include "ui/kit/LineLimit.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

constexpr double kWideSpacing = 14;
constexpr double kLeastGap = 8;
constexpr double kNarrowGap = 10;
constexpr double kTextSpacing = 5;
constexpr double kScoreSpacing = 2;
constexpr double kBadgeInset = 5;
constexpr std::chrono::milliseconds kChoiceMotion{120};

QFont tracked(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QFont titleFont() { return tracked(Typography::contentFont(13, QFont::Medium)); }
QFont hookFont()
{
    QFont font = tracked(Typography::contentFont(12));
    font.setItalic(true);
    return font;
}
QFont fixedFont(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}
QFont breakdownFont() { return tracked(Typography::contentFont(11)); }
QFont scoreFont() { return tracked(Typography::contentFont(22, QFont::Medium)); }
QFont viralFont()
{
    QFont font = fixedFont(Mono::kSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Mono::kLetterSpacing);
    return font;
}

// The text as drawn: wrapped at `width` on at most `lines` lines.
QString shown(const QString& text, const QFont& font, double width, int lines)
{
    return text.isEmpty() ? text : limitedToLines(text, font, int(width), lines);
}

// Measures the very text shown() yields. Width and line limit must be those paint uses for the
// same text (2 lines for the title, 3 for the hook, 2 for the breakdown), or the drawing would not
// fit its rectangle. The box is a million points tall so that its height does not constrain the
// wrapping.
double heightOf(const QString& text, const QFont& font, double width, int lines)
{
    if (text.isEmpty())
        return 0;
    return QFontMetricsF(font)
        .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, shown(text, font, width, lines))
        .height();
}

// Sized for the fixed samples "100" and "VIRAL" rather than the row's own score, so the text
// column is equally wide in every row.
QSizeF scoreSize()
{
    const QFontMetricsF score(scoreFont());
    const QFontMetricsF viral(viralFont());
    return {std::max(score.horizontalAdvance(u"100"_s), viral.horizontalAdvance(u"VIRAL"_s)),
            score.height() + kScoreSpacing + viral.height()};
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Measures and paints the cards but holds no state of its own: geometry and chosenness come from
// the view, the texts and pictures from the model.
class CardDelegate : public QStyledItemDelegate {
public:
    explicit CardDelegate(ClipRows& view) : QStyledItemDelegate(&view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const double width = std::max(view_.viewport()->width(), 1);
        // The gap belongs to the item above it, and the last row has none. The rounding must match
        // heightForWidth, or the view's fixed height and the sum of its items drift apart.
        const double gap = index.row() + 1 < index.model()->rowCount() ? ClipRows::kRowGap : 0;
        return {int(width), int(std::ceil(view_.geometry(index.row(), width).card.height() + gap))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ClipRows::Geometry shape = view_.geometry(index.row(), option.rect.width());
        const double chosen = view_.chosenness(index.row());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(option.rect.topLeft());

        const QPainterPath card = rounded(shape.card, Theme::radius(14));
        const QColor plain = Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
        painter->fillPath(card, mixed(plain, DeckColors::at(signalOrange(), 0.13), chosen));
        const QColor rim = Theme::isDark() ? QColor(Qt::transparent) : Theme::stroke().resolve();
        painter->setPen(QPen(mixed(rim, DeckColors::at(signalOrange(), 0.8), chosen), 1));
        // Half a point inwards, so the 1-point stroke lies wholly within the card.
        painter->drawPath(rounded(shape.card.adjusted(0.5, 0.5, -0.5, -0.5), Theme::radius(14)));

        paintPicture(*painter, shape.picture, index);

        const double width = shape.title.width();
        painter->setPen(Theme::text().resolve());
        painter->setFont(titleFont());
        painter->drawText(shape.title, Qt::TextWordWrap,
                          shown(index.data(Qt::DisplayRole).toString(), titleFont(), width, 2));
        const QColor dim = Theme::textDim().resolve();
        painter->setPen(dim);
        if (const QString hook = index.data(ClipRowModel::HookRole).toString(); !hook.isEmpty()) {
            painter->setFont(hookFont());
            painter->drawText(shape.hook, Qt::TextWordWrap, shown(hook, hookFont(), width, 3));
        }
        painter->setFont(fixedFont(11));
        painter->drawText(shape.time, Qt::TextSingleLine, index.data(ClipRowModel::TimeRole).toString());
        painter->setPen(DeckColors::at(dim, 0.85));
        painter->setFont(breakdownFont());
        painter->drawText(shape.breakdown, Qt::TextWordWrap,
                          shown(index.data(ClipRowModel::BreakdownRole).toString(), breakdownFont(), width, 2));

        const qint64 virality = index.data(ClipRowModel::ViralityRole).toLongLong();
        painter->setPen(ClipRowModel::scoreColor(virality));
        painter->setFont(scoreFont());
        painter->drawText(shape.score, Qt::AlignRight | Qt::AlignTop, QString::number(virality));
        painter->setPen(dim);
        painter->setFont(viralFont());
        painter->drawText(shape.viral, Qt::AlignRight | Qt::AlignTop, u"VIRAL"_s);
        painter->restore();
    }

private:
    // Everything here, the badge included, is clipped to the rounded box; save and restore keep
    // that clip off the texts painted afterwards.
    static void paintPicture(QPainter& painter, const QRectF& box, const QModelIndex& index)
    {
        painter.save();
        painter.setClipPath(rounded(box, Theme::radius(10)));
        painter.fillRect(box, DeckColors::at(Theme::text().resolve(), 0.06));
        const QImage picture = index.data(ClipRowModel::PictureRole).value<QImage>();
        if (!picture.isNull()) {
            // Filling the box: the picture is cropped to its shape.
            const QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            // Centred, so the excess is cut evenly: a square picture in a box of 150 by 84.375 is
            // scaled to 150 by 150 and loses about 32.8 points at the top and at the bottom.
            const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                                fitted.width(), fitted.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, picture);
        }
        const QFont font = fixedFont(10, QFont::DemiBold);
        const QString text = index.data(ClipRowModel::BadgeRole).toString();
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
        const QRectF badge(box.right() - kBadgeInset - size.width(), box.bottom() - kBadgeInset - size.height(),
                           size.width(), size.height());
        painter.fillPath(rounded(badge, Theme::radius(5)), QColor::fromRgbF(0, 0, 0, 0.55f));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
        painter.restore();
    }

    ClipRows& view_;
};

} // namespace

ClipRows::ClipRows(ClipRowModel& rows, Actions actions, QWidget* parent)
    : QListView(parent), rows_(rows), actions_(std::move(actions))
{
    // The model is not owned and must outlive the view. It is set before the connections below, so
    // the list view's own handlers run ahead of relayout.
    setModel(&rows_);
    setItemDelegate(new CardDelegate(*this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // Eases left from the old rows would go stale: a choice changed while a clip has no row is not
    // signalled, and the clip would come back drawn with its old value.
    connect(&rows_, &QAbstractItemModel::modelReset, this, [this] {
        choices_.clear();
        relayout();
    });
    connect(&rows_, &QAbstractItemModel::rowsInserted, this, &ClipRows::relayout);
    connect(&rows_, &QAbstractItemModel::rowsRemoved, this, &ClipRows::relayout);
    // Choices are followed first, since the return below would skip them. A signal that names
    // roles without the display text (a choice, a picture) leaves the heights alone and only
    // repaints; one without roles stands for everything and is measured anew.
    connect(&rows_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                if (roles.contains(ClipRowModel::ChosenRole))
                    followChoices(first.row(), last.row());
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return viewport()->update();
                relayout();
            });
    new ContextClickCatcher(
        *this,
        [this](QPoint point) -> std::shared_ptr<MenuModel> {
            const QModelIndex index = indexAt(point);
            if (!index.isValid() || !actions_.menu)
                return nullptr;
            auto menu = std::make_shared<MenuModel>();
            actions_.menu(*menu, index.row(), index.data(ClipRowModel::ChosenRole).toBool());
            return menu;
        },
        ThemedMenu::shared());
    DeckFlags::watch(*this, [this] { relayout(); });
    relayout();
}

// Defined here, where EasedValue is a complete type: the header only declares it, and the map's
// unique_ptr needs the full type to delete it.
ClipRows::~ClipRows() = default;

// Expects rows whose choice has just flipped in the model. The first flip of a clip makes its
// EasedValue at the opposite end, the state drawn until now: a newly chosen card starts at 0 and
// goes to 1 in 120 ms. Later flips only give the same value a new goal.
void ClipRows::followChoices(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = rows_.index(row);
        const QString key = index.data(ClipRowModel::KeyRole).toString();
        const bool chosen = index.data(ClipRowModel::ChosenRole).toBool();
        std::unique_ptr<EasedValue>& eased = choices_[key];
        if (!eased) {
            eased = std::make_unique<EasedValue>(chosen ? 0.0 : 1.0);
            connect(eased.get(), &EasedValue::changed, viewport(), qOverload<>(&QWidget::update));
        }
        eased->moveTo(chosen ? 1.0 : 0.0, kChoiceMotion, EasedValue::easeInOut(), true);
    }
}

// A clip that has not flipped since the last reset has no entry and answers with the model's plain
// 0 or 1.
double ClipRows::chosenness(int row) const
{
    const QModelIndex index = rows_.index(row);
    const auto eased = choices_.find(index.data(ClipRowModel::KeyRole).toString());
    if (eased != choices_.end())
        return eased->second->value();
    return index.data(ClipRowModel::ChosenRole).toBool() ? 1.0 : 0.0;
}

// Places the picture and the score column, then stacks the texts downwards. For a wide, not
// compact card 600 across with a score column of 40, the texts start at 14 + 150 + 14 = 178 and
// are 600 − 28 − 150 − 14 − 8 − 40 = 360 wide, ending at 538; the score starts at 546, 8 further
// on.
ClipRows::Geometry ClipRows::geometry(int row, double width) const
{
    const bool compact = DeckFlags::compact(*this);
    const bool narrow = DeckFlags::narrow(*this);
    const QModelIndex index = rows_.index(row);
    const double pad = compact ? 12 : 14;
    const double pictureWidth = narrow || !compact ? 150 : 120;
    const QSizeF score = scoreSize();
    Geometry made;
    made.picture = QRectF(pad, pad, pictureWidth, pictureWidth * 9 / 16);
    const double textWidth = narrow ? std::max(width - 2 * pad, 1.0)
                                    : std::max(width - 2 * pad - pictureWidth - kWideSpacing - kLeastGap - score.width(),
                                               1.0);
    const double textLeft = narrow ? pad : pad + pictureWidth + kWideSpacing;
    // On a card too slim for both, keeping clear of the picture wins over the right padding: at a
    // width of 200 with a column of 40 the score starts at 172, not 146.
    const double scoreLeft = std::max(width - pad - score.width(), pad + pictureWidth + kLeastGap);
    const double scoreHeight = QFontMetricsF(scoreFont()).height();
    made.score = QRectF(scoreLeft, pad, score.width(), scoreHeight);
    made.viral = QRectF(scoreLeft, pad + scoreHeight + kScoreSpacing, score.width(), QFontMetricsF(viralFont()).height());
    double y = narrow ? pad + std::max(made.picture.height(), score.height()) + kNarrowGap : pad;
    // y is captured by reference, so each call moves the next text down. A missing hook is skipped
    // whole and leaves no double spacing.
    const auto place = [&](QRectF& rect, double height) {
        rect = QRectF(textLeft, y, textWidth, height);
        y += height + kTextSpacing;
    };
    place(made.title, heightOf(index.data(Qt::DisplayRole).toString(), titleFont(), textWidth, 2));
    const QString hook = index.data(ClipRowModel::HookRole).toString();
    if (!hook.isEmpty())
        place(made.hook, heightOf(hook, hookFont(), textWidth, 3));
    place(made.time, QFontMetricsF(fixedFont(11)).height());
    place(made.breakdown, heightOf(index.data(ClipRowModel::BreakdownRole).toString(), breakdownFont(), textWidth, 2));
    const double texts = y - kTextSpacing;
    // Narrow, the texts already lie below picture and score; wide, the tallest of the three
    // columns decides. If that is the 150-point picture, which ends at 98.375, the card is 112.375
    // high.
    const double bottom = narrow ? texts : std::max({texts, made.picture.bottom(), made.viral.bottom()});
    made.card = QRectF(0, 0, width, bottom + pad);
    return made;
}

// The item's rectangle without its gap: a card of 112.375 counts as 113 within an item of 125, so
// a click in the 12 points below it does nothing.
QRect ClipRows::cardRect(int row) const
{
    const QRect item = visualRect(rows_.index(row));
    return QRect(item.topLeft(), QSize(item.width(), int(std::ceil(geometry(row, item.width()).card.height()))));
}

int ClipRows::heightForWidth(int width) const
{
    double total = 0;
    const int count = rows_.rowCount();
    // Rounded row by row like the delegate's sizeHint: two cards of 112.375 give 125 + 113 = 238.
    for (int row = 0; row < count; ++row)
        total += std::ceil(geometry(row, width).card.height() + (row + 1 < count ? kRowGap : 0));
    return int(total);
}

QSize ClipRows::sizeHint() const { return {300, heightForWidth(std::max(width(), 1))}; }

void ClipRows::relayout()
{
    // The rows are measured at the new width; the view takes their height.
    scheduleDelayedItemsLayout();
    // A changed height brings on resizeEvent and with it relayout again; the width is then the
    // same, so the height is too, and the round ends.
    setFixedHeight(heightForWidth(width()));
    viewport()->update();
}

void ClipRows::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout();
}

void ClipRows::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !actions_.click)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && cardRect(index.row()).contains(event->position().toPoint()))
        actions_.click(index.row(), index.data(ClipRowModel::ChosenRole).toBool());
}

} // namespace tarnwick
