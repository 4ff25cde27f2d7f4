/*
 * Measures and paints the rows of a list whose heights depend on its width. geometry() is the one
 * source of a row's layout: sizes, painting and the note's tooltip all go through it, so they
 * agree. Heights are kept per width and status pills as pictures, both filled on demand from const
 * methods. forget() rebuilds the fonts and drops both stores when the theme or the compact flag
 * changes, and a model reset drops the heights.
 */
#include "ui/preflight/SpecRowDelegate.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/LineLimit.h"
#include "ui/kit/Mono.h"
#include "ui/preflight/PreflightCard.h"
#include "ui/preflight/PreflightStatusPill.h"
#include "ui/preflight/SpecRowModel.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Used both to reserve the note's height in geometry() and to shorten its text in shownNote(); the
// two have to agree or the note would overrun its box.
constexpr int kNoteLines = 2;
// The pill's word lies this far below the pill's top (its padding).
constexpr double kPillTextTop = 6;

QFont tracked(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = Typography::contentFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

// Shared by measuring and drawing, so that both break lines at the same places.
QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The height of `text` wrapped at `width`, at word ends where it can and
// anywhere where a word is wider than the room; one line without laying
// out when it fits.
double wrappedHeight(const QString& text, const QFont& font, const QFontMetricsF& metrics, double width)
{
    if (text.isEmpty())
        return 0;
    // The shortcut must not be taken for text with a line break, whose advance says nothing about
    // the number of lines.
    if (!text.contains(u'\n') && metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    double height = 0;
    // QTextLayout does not start a new line at a newline character, so each paragraph gets a
    // layout of its own and the heights add up.
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrapping());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            height += line.height();
        }
        layout.endLayout();
    }
    return height;
}

// Repeats the steps of wrappedHeight(), so the text fills the height measured for it. Only the
// box's left, top and width count: nothing is cut at its bottom, and a change to the wrapping has
// to be made in both functions.
void drawWrapped(QPainter& painter, const QString& text, const QFont& font, const QRectF& box)
{
    if (text.isEmpty())
        return;
    painter.setFont(font);
    double y = box.top();
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrapping());
        layout.beginLayout();
        double lineTop = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            // Line positions count from the top of their own paragraph; y carries the paragraphs'
            // offset.
            line.setPosition(QPointF(0, lineTop));
            lineTop += line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(box.left(), y));
        y += lineTop;
    }
}

QString shownNote(const QString& note, const QFont& font, double width)
{
    return note.isEmpty() ? note : limitedToLines(note, font, int(width), kNoteLines);
}

// Doubling the status leaves the lowest bit for the missing flag, so no two pairs share a key:
// status 3 gives 6, or 7 when missing.
int pillKey(const SpecRowModel::Row& row) { return int(row.status) * 2 + (row.missing ? 1 : 0); }

} // namespace

SpecRowDelegate::SpecRowDelegate(QListView& view, const SpecRowModel& rows)
    : QStyledItemDelegate(&view), view_(view), rows_(rows)
{
    // The kept heights are indexed by row and sized to the row count, so they mean nothing after a
    // reset. The pills stay, as they hang on status and missing flag rather than on a row.
    connect(&rows_, &QAbstractItemModel::modelReset, this, [this] { heights_.clear(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { forget(); });
    forget();
}

void SpecRowDelegate::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    forget();
}

void SpecRowDelegate::forget()
{
    // A passing Mono lends its styled font, whose ascent below the pill's padding gives the
    // baseline of the pill's word.
    const Mono word{QString()};
    fonts_ = Fonts{.name = {tracked(13, QFont::Medium)}, .note = {tracked(11)}, .detail = {tracked(11)},
                   .problems = {tracked(12)}, .pillAscent = kPillTextTop + QFontMetricsF(word.styledFont()).ascent()};
    pills_.clear();
    heights_.clear();
}

const QPixmap& SpecRowDelegate::pill(int row) const
{
    const SpecRowModel::Row& shown = rows_.row(row);
    const int key = pillKey(shown);
    auto found = pills_.find(key);
    if (found == pills_.end()) {
        // The pill is a real widget, made once per key, brought to its styled size without being
        // shown and grabbed as a picture. Polishing comes first, since the style may change the
        // size it asks for.
        PreflightStatusPill made(shown.status, shown.missing);
        made.ensurePolished();
        made.adjustSize();
        found = pills_.insert(key, made.grab());
    }
    return *found;
}

// Lays a row out from its own top-left corner at (0, 0); paint() moves the painter and helpEvent()
// the note's box to where the row lies.
SpecRowDelegate::Geometry SpecRowDelegate::geometry(int row, double width) const
{
    const SpecRowModel::Row& shown = rows_.row(row);
    const double side = compact_ ? kCompactPadding : kWidePadding;
    // At least 1, so that a list narrower than its padding still gives the wrapping a positive
    // width.
    const double inner = std::max(width - 2 * side, 1.0);
    const QSizeF pillSize = pill(row).deviceIndependentSize();
    const QFontMetricsF& nameMetrics = fonts_.name.metrics;
    const QFontMetricsF& noteMetrics = fonts_.note.metrics;
    const double pillAscent = fonts_.pillAscent;

    double noteWidth = 0;
    double noteHeight = 0;
    if (!shown.note.isEmpty()) {
        // A note wider than its share wraps onto its second line and ends
        // there.
        const double natural = std::ceil(noteMetrics.horizontalAdvance(shown.note));
        noteWidth = std::min(natural, inner * kNoteShare);
        // With a share of 100 points, a note 80 wide takes 80 and one line, while one 180 wide
        // takes 100 and the height of two.
        noteHeight = (natural <= noteWidth ? 1 : kNoteLines) * noteMetrics.height();
    }
    const double trailing = noteWidth > 0 ? kMainSpacing + kLeastGap + kMainSpacing + noteWidth : kMainSpacing + kLeastGap;
    const double nameWidth = std::max(inner - pillSize.width() - kMainSpacing - trailing, 1.0);
    const double nameHeight = wrappedHeight(shown.name, fonts_.name.font, nameMetrics, nameWidth);

    // One first baseline for the pill's word, the name and the note.
    const double baseline = std::max({pillAscent, nameMetrics.ascent(), noteWidth > 0 ? noteMetrics.ascent() : 0});
    const double top = kVerticalPadding;
    Geometry shape;
    // Each part starts its own ascent above the common baseline: with ascents of 18 for the pill,
    // 13 for the name and 11 for the note, the pill starts at the padding, the name 5 lower and
    // the note 7 lower.
    shape.pill = QRectF(QPointF(side, top + baseline - pillAscent), pillSize);
    shape.name = QRectF(side + pillSize.width() + kMainSpacing, top + baseline - nameMetrics.ascent(), nameWidth,
                        nameHeight);
    if (noteWidth > 0)
        shape.note = QRectF(side + inner - noteWidth, top + baseline - noteMetrics.ascent(), noteWidth, noteHeight);
    // The tallest of the three decides where the detail starts; a row without a note puts in
    // `top`, which cannot win.
    double bottom = std::max({shape.pill.bottom(), shape.name.bottom(), shape.note.isEmpty() ? top : shape.note.bottom()});
    shape.detail = QRectF(side, bottom + kLineSpacing, inner,
                          wrappedHeight(shown.detail, fonts_.detail.font, fonts_.detail.metrics, inner));
    bottom = shape.detail.bottom();
    // Without problems the box stays empty, which paint() takes as the sign to skip it, and no
    // spacing is added.
    if (!shown.problems.isEmpty()) {
        shape.problems =
            QRectF(side, bottom + kLineSpacing, inner,
                   wrappedHeight(shown.problems, fonts_.problems.font, fonts_.problems.metrics, inner));
        bottom = shape.problems.bottom();
    }
    shape.height = bottom + kVerticalPadding;
    return shape;
}

// Finds or starts the store for one width, with -1 standing for a height or total not yet
// measured. Starting a width may clear the others, so a reference from here must not be kept
// across a call for another width.
SpecRowDelegate::Heights& SpecRowDelegate::heightsAt(int width) const
{
    auto found = heights_.find(width);
    if (found == heights_.end()) {
        // A layout asks at a few widths while it settles; keep only those.
        if (heights_.size() >= 4)
            heights_.clear();
        found = heights_.insert(width, Heights{std::vector<int>(size_t(rows_.rowCount()), -1), -1});
    }
    return *found;
}

int SpecRowDelegate::heightOf(int row, int width) const
{
    Heights& heights = heightsAt(width);
    // Held by reference while geometry() runs, which works because geometry() fills the pills but
    // leaves the heights alone.
    int& height = heights.rows.at(size_t(row));
    if (height < 0)
        height = int(std::ceil(geometry(row, width).height));
    return height;
}

int SpecRowDelegate::totalHeight(int width) const
{
    Heights& heights = heightsAt(width);
    if (heights.total < 0) {
        qint64 total = 0;
        // heightOf() looks up the same width, which is already there, so nothing is cleared and
        // `heights` stays valid through the loop.
        for (int row = 0; row < rows_.rowCount(); ++row)
            total += heightOf(row, width);
        heights.total = total;
    }
    // Summed in 64 bits and capped at the largest size a widget may have: 400,000 rows of 60 make
    // 24,000,000, which comes back as 16,777,215.
    return int(std::min<qint64>(heights.total, QWIDGETSIZE_MAX));
}

QSize SpecRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The viewport's width rather than the option's, so rows are measured for the room they will
    // be painted in.
    const int width = std::max(view_.viewport()->width(), 1);
    return {width, heightOf(index.row(), width)};
}

void SpecRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const SpecRowModel::Row& shown = rows_.row(row);
    const QRectF bounds = option.rect;
    const Geometry shape = geometry(row, bounds.width());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The rows lie on the list's card: its rounded corners clip them.
    QPainterPath card;
    card.addRoundedRect(QRectF(view_.viewport()->rect()), PreflightCard::radius(), PreflightCard::radius());
    // The path covers the viewport, not the row, so rounding shows only on rows that reach the
    // card's corners.
    painter->setClipPath(card);
    if (rows_.isSelected(row)) {
        QColor ground = Theme::text().resolve();
        ground.setAlphaF(float(kSelectedOpacity * ground.alphaF()));
        painter->fillRect(bounds, ground);
    }
    // The dividing line takes the row's last point and is drawn after the selection's ground,
    // which would otherwise tint it.
    painter->fillRect(QRectF(bounds.left(), bounds.bottom() - 1, bounds.width(), 1), Theme::stroke().resolve());
    // The fills above use the viewport's coordinates; from here on the row's own, as geometry()
    // gives them.
    painter->translate(bounds.topLeft());
    painter->drawPixmap(shape.pill.topLeft(), pill(row));
    const QColor text = Theme::text().resolve();
    const QColor dim = Theme::textDim().resolve();
    painter->setPen(text);
    drawWrapped(*painter, shown.name, fonts_.name.font, shape.name);
    if (!shape.note.isEmpty()) {
        painter->setPen(dim);
        drawWrapped(*painter, shownNote(shown.note, fonts_.note.font, shape.note.width()), fonts_.note.font,
                    shape.note);
    }
    painter->setPen(dim);
    drawWrapped(*painter, shown.detail, fonts_.detail.font, shape.detail);
    if (!shape.problems.isEmpty()) {
        painter->setPen(text);
        drawWrapped(*painter, shown.problems, fonts_.problems.font, shape.problems);
    }
    painter->restore();
}

bool SpecRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QRectF note = geometry(index.row(), option.rect.width()).note.translated(option.rect.topLeft());
    // Away from the note, or in a row without one, a tooltip still open is taken down and the
    // event counts as handled, so the base class shows none of its own.
    if (note.isEmpty() || !note.contains(event->pos())) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The note's box is in the viewport's coordinates, hence the viewport as the widget; the
    // tooltip closes once the pointer leaves that box.
    QToolTip::showText(event->globalPos(), localized(u"Status/Note from the sheet"_s), view->viewport(),
                       note.toAlignedRect());
    return true;
}

} // namespace tarnwick
