/*
 * Turns the convert sheet's files into sorted list rows and answers the view's queries about them.
 * One slot, refresh, hears the sheet's model, its job and the file facts; it checks the model's
 * items against the copy in source_ and either resets the rows or reports them as changed. Only
 * the URLs are kept here, so data reads icon, details, progress and the rest live from the sheet,
 * job and facts on each call.
 */
#include "ui/media/convert/ConvertFileListModel.h"

#include "core/artwork/IconCache.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/text/LocalizedStandardCompare.h"
#include "ui/media/convert/ConvertFileFacts.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace tarnwick {

ConvertFileListModel::ConvertFileListModel(ConvertSheetModel& model, const ConvertFileFacts& facts, QObject* parent)
    : QAbstractListModel(parent), model_(model), facts_(facts)
{
    const ConversionJob& job = model.job();
    connect(&model, &ConvertSheetModel::changed, this, &ConvertFileListModel::refresh);
    connect(&facts, &ConvertFileFacts::changed, this, &ConvertFileListModel::refresh);
    // The braced list has a single element type, so a signal added here must have the same
    // signature as the others.
    for (auto signal : {&ConversionJob::runningChanged, &ConversionJob::currentChanged,
                        &ConversionJob::fileProgressChanged, &ConversionJob::completedChanged,
                        &ConversionJob::failuresChanged})
        connect(&job, signal, this, &ConvertFileListModel::refresh);
    refresh();
}

QList<QUrl> ConvertFileListModel::sorted(const QList<QUrl>& files)
{
    // Keys are made once per name; a name the keys cannot order (digits of
    // another script) makes the whole list go through the comparison.
    std::vector<std::optional<QByteArray>> keys;
    keys.reserve(files.size());
    bool allKeyed = true;
    for (const QUrl& file : files) {
        keys.push_back(localizedStandardSortKey(file.fileName()));
        allKeyed = allKeyed && keys.back().has_value();
    }
    std::vector<qsizetype> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted instead of URLs, so keys[a] still belongs to files[a] while the order
    // moves: for a10, a2 the order ends as 1, 0. Keys are dereferenced only when each name has
    // one.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (allKeyed)
            return compareSortKeys(*keys[a], *keys[b]) < 0;
        return localizedStandardCompare(files.at(a).fileName(), files.at(b).fileName()) < 0;
    });
    QList<QUrl> rows;
    rows.reserve(files.size());
    for (const qsizetype index : order)
        rows.append(files.at(index));
    return rows;
}

int ConvertFileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ConvertFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const QUrl& file = rows_.at(index.row());
    const ConversionJob& job = model_.job();
    switch (role) {
    case Qt::DisplayRole: return file.fileName();
    case Qt::DecorationRole:
        if (const FileItem* item = facts_.item(file))
            return IconCache::shared().icon(*item, false, 14);
        return {};
    case urlRole: return file;
    case detailsRole: return model_.details().value(file);
    case failureRole:
        for (const ConversionJob::Failure& failure : job.failures()) {
            if (failure.file == file)
                return failure.message;
        }
        return QString();
    // -1 keeps a file that is not being converted apart from one that has just started at 0.
    case progressRole: return job.current() == file ? job.fileProgress() : -1.0;
    case completedRole: return job.completed().contains(file);
    case removableRole: return !job.running() && !job.completed().contains(file);
    default: return {};
    }
}

void ConvertFileListModel::refresh()
{
    const QList<QUrl> items = model_.items();
    // Compared with the unsorted copy: rows_ would differ from the items whenever the group is not
    // already in name order, and each progress step would then reset the list.
    if (items != source_) {
        beginResetModel();
        source_ = items;
        rows_ = sorted(items);
        endResetModel();
        return;
    }
    // An empty list has no last row to name, as index(-1) would be invalid. No roles are passed,
    // which tells the view that any of them may have changed.
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

} // namespace tarnwick
