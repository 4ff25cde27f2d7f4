/*
 * Holds the rows of a folder comparison and paints them. The model works out each detail line when
 * the rows are set and hands it out through roles; the delegate reads those roles to measure and
 * draw a row. Measuring and drawing share the fonts, paddings and textWidth, so a change to one
 * has to be matched in the other. The delegate learns its widths through setLayout, and asks for a
 * new layout whenever these or the theme change.
 */
#include "ui/compare/CompareEntryList.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"
#include "ui/strips/StripText.h"

#include <QPainter>

namespace tarnwick {
namespace {

using CompareSheetText::DetailInk;

// Used both to measure wrapped text in sizeHint and to draw it in paint; with different flags the
// lines would break elsewhere and no longer fit the row.
constexpr int kDetailFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

CompareEntryListModel::CompareEntryListModel(QObject* parent) : QAbstractListModel(parent) {}

void CompareEntryListModel::setRows(Rows rows)
{
    // An equal set of rows causes no reset, since a reset makes attached views drop their
    // selection and current item.
    if (rows == rows_)
        return;
    beginResetModel();
    rows_ = std::move(rows);
    // Each line is worked out once per change, not at every paint.
    details_.clear();
    // `details_` runs parallel to the group: data reads both with the same row number, so both
    // must change within the one reset.
    details_.reserve(rows_.group.size());
    for (const CompareEntry& entry : std::as_const(rows_.group)) {
        // The iterator tells a path without a lock from one whose lock reason is an empty text; a
        // plain lookup would give an empty string for both.
        const auto lock = rows_.locked.constFind(entry.relPath);
        details_.append(CompareSheetText::detailLine(
            entry, rows_.newer.contains(entry.relPath),
            lock == rows_.locked.cend() ? std::nullopt : std::optional<QString>(*lock), rows_.narrow, rows_.names));
    }
    endResetModel();
}

int CompareEntryListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.group.size());
}

QVariant CompareEntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.group.size())
        return {};
    const CompareEntry& entry = rows_.group[index.row()];
    const CompareSheetText::DetailLine& detail = details_[index.row()];
    switch (role) {
    case Qt::DisplayRole: return entry.relPath;
    case detailRole: return detail.text;
    case detailInkRole: return int(detail.ink);
    case wrapsRole: return detail.wraps;
    case leftTextRole: return CompareSheetText::sideText(entry, true);
    case rightTextRole: return CompareSheetText::sideText(entry, false);
    case differsRole: return entry.status == CompareEntry::Status::differs;
    default: return {};
    }
}

CompareEntryDelegate::CompareEntryDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        // The fonts must be renewed before the signal, because the heights measured in answer to
        // it come from them.
        restyle();
        Q_EMIT sizeHintChanged({});
    });
    restyle();
}

void CompareEntryDelegate::restyle()
{
    // Fonts and colours are read once per theme, not per row.
    path_ = StripText::tracked(Typography::contentFont(13));
    detail_ = StripText::tracked(Typography::contentFont(11));
    text_ = Theme::text().resolve();
    stroke_ = Theme::stroke().resolve();
    dark_ = Theme::isDark();
}

void CompareEntryDelegate::setLayout(int rowWidth, int sideWidth, bool narrow)
{
    // Without this test each call would make the view measure its rows again, even when nothing
    // moved.
    if (rowWidth == rowWidth_ && sideWidth == sideWidth_ && narrow == narrow_)
        return;
    rowWidth_ = rowWidth;
    sideWidth_ = sideWidth;
    narrow_ = narrow;
    Q_EMIT sizeHintChanged({});
}

int CompareEntryDelegate::textWidth(int rowWidth) const
{
    const int sides = narrow_ ? 0 : 2 * (kSpacing + sideWidth_);
    // Takes off the padding at both ends and, unless narrow, two size columns with the gap before
    // each: 600 wide with columns of 104 leaves 600 - 24 - 232 = 344. The floor of 1 keeps the
    // width usable on a very small page.
    return std::max(1, rowWidth - 2 * kPadding - sides);
}

int CompareEntryDelegate::plainHeight() const
{
    // The last 1 is the stroke line under the row. With font heights of 16 and 14 this gives 12 +
    // 16 + 4 + 14 + 12 + 1 = 59.
    return kPadding + QFontMetrics(path_).height() + kLineGap + QFontMetrics(detail_).height() + kPadding + 1;
}

QColor CompareEntryDelegate::differenceTint(bool dark) { return DeckColors::at(signalOrange(), dark ? 0.13 : 0.09); }

QColor CompareEntryDelegate::detailColor(DetailInk ink, bool dark)
{
    switch (ink) {
    case DetailInk::danger: return Theme::danger();
    case DetailInk::warning: return Theme::warning();
    case DetailInk::match: return matchGreen();
    case DetailInk::difference: return dark ? signalOrange() : QColor::fromRgbF(0.6f, 0.18f, 0.03f);
    case DetailInk::dim: return Theme::textDim().resolve(dark);
    }
    return {};
}

QSize CompareEntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!index.data(CompareEntryListModel::wrapsRole).toBool())
        return {rowWidth_, plainHeight()};
    // The height of 100000 is only a generous bound, so that the width alone decides where the
    // lines break.
    const QRect lines = QFontMetrics(detail_).boundingRect(QRect(0, 0, textWidth(rowWidth_), 100000), kDetailFlags,
                                                          index.data(CompareEntryListModel::detailRole).toString());
    // Swaps the one detail line in the plain height for the measured block: with a plain height of
    // 59 and three lines of 14, 59 - 14 + 42 = 87. An empty text still gets one line.
    return {rowWidth_, plainHeight() - QFontMetrics(detail_).height() + std::max(lines.height(), QFontMetrics(detail_).height())};
}

void CompareEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row = option.rect;
    painter->save();
    if (index.data(CompareEntryListModel::differsRole).toBool())
        painter->fillRect(row, differenceTint(dark_));
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), stroke_);

    // Comes from the width actually drawn, while sizeHint uses `rowWidth_`; the two must agree for
    // wrapped text to fit the height reserved for it.
    const int width = textWidth(row.width());
    const QFontMetrics pathMetrics(path_);
    const QFontMetrics detailMetrics(detail_);
    const int left = row.left() + kPadding;
    const int top = row.top() + kPadding;
    painter->setFont(path_);
    painter->setPen(text_);
    painter->drawText(QRect(left, top, width, pathMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      pathMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, width));

    const QString detail = index.data(CompareEntryListModel::detailRole).toString();
    const int detailTop = top + pathMetrics.height() + kLineGap;
    painter->setFont(detail_);
    painter->setPen(detailColor(DetailInk(index.data(CompareEntryListModel::detailInkRole).toInt()), dark_));
    if (index.data(CompareEntryListModel::wrapsRole).toBool()) {
        painter->drawText(QRect(left, detailTop, width, row.bottom() - kPadding - detailTop), kDetailFlags, detail);
    } else {
        painter->drawText(QRect(left, detailTop, width, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          detailMetrics.elidedText(detail, Qt::ElideRight, width));
    }

    if (!narrow_) {
        // The sizes take the row's detail font, centred against the row.
        painter->setPen(text_);
        // For a row of 600 starting at 0 with columns of 104, the columns start at 368 and 484,
        // and the second ends at 588, one padding before the edge.
        int x = left + width + kSpacing;
        for (const int role : {int(CompareEntryListModel::leftTextRole), int(CompareEntryListModel::rightTextRole)}) {
            painter->drawText(QRect(x, row.top(), sideWidth_, row.height() - 1), Qt::AlignRight | Qt::AlignVCenter,
                              detailMetrics.elidedText(index.data(role).toString(), Qt::ElideRight, sideWidth_));
            x += sideWidth_ + kSpacing;
        }
    }
    // The view uses the same painter for other rows, so the font and pen set here must not stay
    // behind.
    painter->restore();
}

} // namespace tarnwick
