// The half of FileListController that sizes columns to their content: the
// fitting width of each kind of column and the fits new columns wait for.

#include "ui/filelist/FileListController.h"

#include "core/columns/ColumnWidths.h"
#include "core/columns/ListColumns.h"
#include "core/files/FileFormatting.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/TableColumnMemory.h"
#include "ui/filelist/TableColumns.h"

#include <QFontMetricsF>
#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using Kind = FileListColumn::Kind;

const QString kLoading = QStringLiteral("…");

// Extra columns whose values come in the background are measured on at most
// this many rows when none is on screen.
constexpr qsizetype kExtraRows = 400;
constexpr double kWidestFit = 480;
constexpr double kTagWidth = 26;
// The name is given at most this share of the list, or this much.
constexpr double kNameShare = 0.8;
constexpr double kNameCap = 520;

// The widest texts a size shows: three digits and one after the point in
// each unit (the letters differ in width).
QStringList sizeSamples()
{
    QStringList samples;
    for (qint64 bytes = 999'900; bytes < 1'000'000'000'000'000; bytes *= 1'000)
        samples.append(formatBytes(bytes));
    return samples;
}

// A date in the lists' one format, its digits as wide as any.
QString dateSample()
{
    return fileDateFormatter.string(QDateTime(QDate(2000, 12, 28), QTime(20, 58)));
}

double widestText(const QStringList& texts, const QFontMetricsF& metrics)
{
    double most = 0;
    for (const QString& text : texts)
        most = std::max(most, std::ceil(metrics.horizontalAdvance(text)));
    return most;
}

} // namespace

void FileListController::fitPendingColumns()
{
    if (!table_ || std::ranges::all_of(items_, [](const FileItem& item) { return item.isParentLink; }))
        return;
    QHeaderView* header = table_->horizontalHeader();
    for (int section = 0; section < columns_.size(); ++section) {
        const FileListColumn& column = columns_[section];
        if (!needsFit_.contains(column.id))
            continue;
        const FitReadiness readiness = fitReadiness(column);
        if (readiness == FitReadiness::waiting)
            continue;
        needsFit_.remove(column.id);
        if (readiness == FitReadiness::ready)
            header->resizeSection(section, int(std::round(fittingWidth(column, section))) + kIntercellSpacing);
    }
    refitAutomaticColumns();
    TableColumnMemory::fitColumns(*table_, table_->viewport()->width());
}

void FileListController::refitAutomaticColumns()
{
    if (!layout_)
        return;
    QHeaderView* header = table_->horizontalHeader();
    const QHash<QString, double> stored = storedColumnWidths(layout_->rawValue(), defaults_);
    for (int section = 0; section < columns_.size(); ++section) {
        const FileListColumn& column = columns_[section];
        if (column.kind == Kind::name || column.kind == Kind::tag || needsFit_.contains(column.id)
            || header->isSectionHidden(section) || stored.contains(TableColumns::key(*table_, section)))
            continue;
        // Only the rows on screen are measured: a listing of a big folder
        // costs no more than a screenful.
        const int wanted = int(std::round(fittingWidth(column, section, FitRows::onScreen)));
        if (wanted > int(std::round(columnWidth(section))))
            header->resizeSection(section, wanted + kIntercellSpacing);
    }
}

FileListController::FitReadiness FileListController::fitReadiness(const FileListColumn& column) const
{
    if (column.kind != Kind::image && column.kind != Kind::video && column.kind != Kind::doc)
        return FitReadiness::ready;
    // Fitted to the placeholders and dashes of a new media column, every
    // fact would be cut when it comes: the column waits while the rows on
    // screen are read, and keeps its width when none of them has facts.
    const auto [first, end] = visibleRows();
    for (qsizetype row = first; row < end; ++row) {
        if (!items_[row].isParentLink && mediaValue(items_[row], column, false).text == kLoading)
            return FitReadiness::waiting;
    }
    const bool known = std::ranges::any_of(items_, [&](const FileItem& item) { return hasMediaInfo(item, column); });
    return known ? FitReadiness::ready : FitReadiness::keep;
}

double FileListController::fittingWidth(int section) const
{
    if (section < 0 || section >= columns_.size())
        return section >= 0 && table_ ? columnWidth(section) : 0;
    return fittingWidth(columns_[section], section);
}

double FileListController::listWidth() const
{
    return table_->viewport()->width();
}

double FileListController::fittingWidth(const FileListColumn& column, int section, FitRows measured) const
{
    const double current = columnWidth(section);
    if (!state_)
        return current;
    // Texts are measured in the faces their cells draw with: the tracked
    // one of sizes and media facts is wider than the plain one.
    const QFontMetricsF contentMetrics(fonts_.content);
    const QFontMetricsF plainMetrics(fonts_.plain);
    const QFontMetricsF detailMetrics(fonts_.detail);

    const auto [firstShown, endShown] = visibleRows();
    const qsizetype from = measured == FitRows::onScreen ? firstShown : 0;
    const qsizetype to = measured == FitRows::onScreen ? std::min(endShown, items_.size()) : items_.size();
    std::vector<qsizetype> candidates;
    candidates.reserve(size_t(std::max<qsizetype>(0, to - from)));
    for (qsizetype row = from; row < to; ++row) {
        if (!items_[row].isParentLink)
            candidates.push_back(row);
    }
    const auto widest = [&](const std::vector<qsizetype>& rows, const auto& textOf, const QFontMetricsF& metrics,
                            double extra) {
        double most = 0;
        for (const qsizetype row : rows) {
            const std::optional<QString> text = textOf(items_[row]);
            if (text)
                most = std::max(most, std::ceil(metrics.horizontalAdvance(*text)) + extra);
        }
        return most;
    };
    const double minimum = column.min;
    const auto common = [&](double most) { return std::min(std::max(minimum, most + 4), kWidestFit); };

    switch (column.kind) {
    case Kind::tag: return kTagWidth;
    case Kind::field: {
        const auto* definition = std::get_if<FieldDefinition>(&column.payload);
        if (!definition)
            return common(0);
        const double most = widest(
            candidates,
            [&](const FileItem& item) -> std::optional<QString> {
                const QString value = state_->fieldValues.value(item.url).value(definition->id);
                return value.isEmpty() ? std::nullopt : std::optional(value);
            },
            contentMetrics, 0);
        return common(definition->kind == FieldDefinition::Kind::choice ? most + 20 : most);
    }
    case Kind::image:
    case Kind::video:
    case Kind::doc: {
        std::vector<qsizetype> rows;
        for (const qsizetype row : candidates) {
            if ((row >= firstShown && row < endShown) || hasMediaInfo(items_[row], column))
                rows.push_back(row);
        }
        return common(widest(
            rows,
            [&](const FileItem& item) -> std::optional<QString> {
                // A fact still being read has no width yet.
                const QString text = mediaValue(item, column, false).text;
                return text == kLoading ? std::nullopt : std::optional(text);
            },
            detailMetrics, 4));
    }
    case Kind::extra: {
        std::vector<qsizetype> rows;
        for (qsizetype row = firstShown; row < std::min(endShown, items_.size()); ++row)
            rows.push_back(row);
        if (rows.empty())
            rows.assign(candidates.begin(), candidates.begin() + std::min<qsizetype>(kExtraRows, qsizetype(candidates.size())));
        const double most = widest(
            rows, [&](const FileItem& item) { return std::optional(displayText(item, column)); }, plainMetrics, 4);
        const QString& id = std::get<QString>(column.payload);
        const std::optional<ListColumnOption> option = listColumnOption(id);
        if (!option)
            return common(most);
        const ColumnWidthRange widths = extraColumnWidths(id);
        if (!option->sortKey)
            return widths.preferred;
        return std::min(std::max(most + 4, 24.0), widths.maximum);
    }
    case Kind::name: {
        const double most = widest(
            candidates, [](const FileItem& item) { return std::optional(item.name); }, contentMetrics, 0);
        return nameFittingWidth(column, section, most);
    }
    case Kind::size: {
        const double most = widest(
            candidates, [&](const FileItem& item) { return std::optional(displayText(item, column)); }, detailMetrics,
            4);
        return common(std::max(most, widestText(sizeSamples(), detailMetrics) + 4));
    }
    case Kind::comment:
        return common(widest(
            candidates, [](const FileItem& item) { return std::optional(item.comment); }, plainMetrics, 0));
    case Kind::modified: {
        const double most = widest(
            candidates, [&](const FileItem& item) { return std::optional(displayText(item, column)); }, plainMetrics,
            0);
        return common(std::max(most, widestText({dateSample()}, plainMetrics)));
    }
    }
    return current;
}

double FileListController::nameFittingWidth(const FileListColumn& column, int section, double measuredWidth) const
{
    const double view = listWidth();
    const double cap = std::max(kNameShare * view, kNameCap);
    const double need = state_->iconSize + 6 + measuredWidth + 8;
    // What the other shown columns take, with the room between every column.
    const QHeaderView* header = table_->horizontalHeader();
    double others = kIntercellSpacing;
    for (int other = 0; other < columns_.size(); ++other) {
        if (other != section && !header->isSectionHidden(other))
            others += header->sectionSize(other);
    }
    const double available = view - others;
    const double current = columnWidth(section);
    return std::min(cap, std::min(std::max(column.min, need), std::max(available, current)));
}

} // namespace tarnwick
