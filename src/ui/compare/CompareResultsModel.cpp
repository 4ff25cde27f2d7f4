/*
 * Serves the compared entries to a table view, one row each, and paints their status symbols. The
 * model keeps no copy of the entries: row counts and cells are read from the folder model's list
 * at each call, and its entriesChanged signal resets the whole table. For the symbol column the
 * delegate fetches the status number through statusRole and turns it into a glyph and a colour
 * with the model's static helpers.
 */
#include "ui/compare/CompareResultsModel.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/compare/CompareFolderModel.h"
#include "ui/compare/CompareSheetText.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/strips/StripText.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Status = CompareEntry::Status;

CompareResultsModel::CompareResultsModel(const CompareFolderModel& folders, QObject* parent)
    : QAbstractTableModel(parent), folders_(folders)
{
    // The slot is not told which rows changed, so the table is reset as a whole and views ask
    // again for the row count and the cells.
    connect(&folders_, &CompareFolderModel::entriesChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

QString CompareResultsModel::symbol(Status status)
{
    // There is no default label, so a compiler that warns about unhandled enum values points at a
    // status added later; the return below covers numbers outside the enum.
    switch (status) {
    case Status::onlyLeft: return u"arrow.right.circle"_s;
    case Status::onlyRight: return u"arrow.left.circle"_s;
    case Status::differs: return u"exclamationmark.triangle"_s;
    case Status::identical: return u"equal.circle"_s;
    }
    return {};
}

QColor CompareResultsModel::statusColor(Status status)
{
    switch (status) {
    case Status::onlyLeft: return Theme::accent();
    case Status::onlyRight: return Theme::textDim().resolve();
    case Status::differs: return Theme::warning();
    case Status::identical: return matchGreen();
    }
    return {};
}

int CompareResultsModel::rowCount(const QModelIndex& parent) const
{
    // Qt passes a valid parent to ask for the children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : int(folders_.entries().size());
}

int CompareResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant CompareResultsModel::data(const QModelIndex& index, int role) const
{
    // An index kept from a longer, earlier result can lie past the present end; it gets an empty
    // value instead of reading beyond the list.
    if (!index.isValid() || index.row() >= folders_.entries().size())
        return {};
    const CompareEntry& entry = folders_.entries()[index.row()];
    // Answered before the column switch, so the symbol column, which has no case there, still
    // gives the delegate its status.
    if (role == statusRole)
        return int(entry.status);
    switch (index.column()) {
    case pathColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return entry.relPath;
        break;
    case statusColumn:
        if (role == Qt::DisplayRole)
            return CompareSheetText::tableWord(entry.status);
        if (role == Qt::ForegroundRole)
            return statusColor(entry.status);
        if (role == Qt::FontRole)
            return StripText::tracked(Typography::font(10));
        break;
    case leftColumn:
    case rightColumn:
        if (role == Qt::DisplayRole)
            return CompareSheetText::tableSize(entry, index.column() == leftColumn);
        if (role == Qt::FontRole)
            return StripText::tracked(Typography::font(10));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default: break;
    }
    return {};
}

QVariant CompareResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case pathColumn: return localizedColumnTitle(u"Relative path"_s);
    case statusColumn: return localizedColumnTitle(u"Status"_s);
    case leftColumn: return localizedColumnTitle(u"Left"_s);
    case rightColumn: return localizedColumnTitle(u"Right"_s);
    default: return QString();
    }
}

void CompareStatusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != CompareResultsModel::symbolColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const auto status = Status(index.data(CompareResultsModel::statusRole).toInt());
    // QRect::center rounds down to whole points: in a cell at 0, 0 of 24 by 22 it is 11, 10, so
    // the 14-point box starts at 4, 3.
    const QRectF box(option.rect.center().x() - 7.0, option.rect.center().y() - 7.0, 14, 14);
    GlyphImage::paint(*painter, box, CompareResultsModel::symbol(status), CompareResultsModel::statusColor(status),
                      false);
}

} // namespace tarnwick
