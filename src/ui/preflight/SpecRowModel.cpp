/*
 * Turns a check's results into ready-made display rows and keeps the opened id beside them.
 * Whether a row is opened is found by comparing ids, not stored in the row, so opening another one
 * rebuilds nothing and needs no reset.
 */
#include "ui/preflight/SpecRowModel.h"

#include "checks/preflight/PreflightSheetTexts.h"
#include "checks/specs/SpecPanelTexts.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

SpecRowModel::SpecRowModel(QObject* parent) : QAbstractListModel(parent) {}

void SpecRowModel::show(const QList<SpecCheck::RowResult>& rows, const std::optional<QString>& selected)
{
    // Rows and opened id are both replaced inside the reset, so a view that reads them afterwards
    // never pairs new rows with the old id.
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.size());
    for (const SpecCheck::RowResult& result : rows)
        rows_.append(Row{.id = result.id(),
                         .name = result.row.name,
                         .note = result.row.note,
                         .detail = SpecPanelTexts::detailLine(result.row),
                         .problems = SpecPanelTexts::problemsText(result),
                         .status = result.status(),
                         .missing = !result.file,
                         .hasReport = result.report.has_value()});
    selected_ = selected;
    endResetModel();
}

void SpecRowModel::setSelected(const std::optional<QString>& selected)
{
    if (selected == selected_)
        return;
    // The new id is stored before the signals go out, because a listener may ask isSelected at
    // once. Going from A to B over the rows A, B, A, C announces rows 0, 1 and 2.
    const std::optional<QString> before = std::exchange(selected_, selected);
    for (int at = 0; at < rows_.size(); ++at) {
        const QString& id = rows_[at].id;
        if ((before && id == *before) || (selected && id == *selected))
            Q_EMIT dataChanged(index(at), index(at));
    }
}

int SpecRowModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant SpecRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& shown = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole: return shown.name;
    case Qt::AccessibleTextRole:
        return shown.name + u", "_s + PreflightSheetTexts::verdict(shown.status, shown.missing).word;
    case Qt::AccessibleDescriptionRole: return shown.detail;
    default: return {};
    }
}

} // namespace tarnwick
