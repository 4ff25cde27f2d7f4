/*
 * Reads and rewrites one nested dictionary in the settings, from table to column to width. Every
 * access goes through one check of the whole value, and each change reads the dictionary, alters a
 * copy and writes it back whole. Nothing is cached between calls, so a change made elsewhere in
 * the settings is seen by the next call.
 */
#include "core/columns/ColumnWidths.h"

#include "platform/store/Defaults.h"

#include <QVariantMap>

#include <cmath>
#include <optional>

namespace tarnwick {
namespace {

// Only these two types count; a width held as a plain int or as text makes the whole stored value
// invalid.
bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
}

// All or nothing: a single table or width of the wrong type discards the widths of every table,
// not just its own.
std::optional<QVariantMap> storedWidths(const Defaults& defaults)
{
    const std::optional<QVariantMap> stored =
        defaults.dictionary(QLatin1StringView(kColumnWidthsKey));
    if (!stored)
        return std::nullopt;
    for (const QVariant& table : *stored) {
        if (table.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        for (const QVariant& width : table.toMap()) {
            if (!isNumber(width))
                return std::nullopt;
        }
    }
    return stored;
}

} // namespace

QHash<QString, double> storedColumnWidths(const QString& table, const Defaults& defaults)
{
    QHash<QString, double> widths;
    // A missing setting, an unknown table and an invalid value all end as an empty map here, so
    // the loop simply does not run.
    const QVariantMap columns = storedWidths(defaults).value_or(QVariantMap()).value(table).toMap();
    for (auto column = columns.cbegin(); column != columns.cend(); ++column)
        widths.insert(column.key(), column.value().toDouble());
    return widths;
}

void storeColumnWidth(double width, const QString& column, const QString& table,
                      Defaults& defaults)
{
    // Starting from an empty map on an invalid value means this write replaces that value with the
    // one new width.
    QVariantMap stored = storedWidths(defaults).value_or(QVariantMap());
    QVariantMap columns = stored.value(table).toMap();
    columns.insert(column, std::round(width));
    stored.insert(table, columns);
    defaults.set(QLatin1StringView(kColumnWidthsKey), stored);
}

void forgetColumnWidths(const QStringList& tables, Defaults& defaults)
{
    for (const QString& table : tables) {
        QVariantMap stored = storedWidths(defaults).value_or(QVariantMap());
        stored.remove(table);
        defaults.set(QLatin1StringView(kColumnWidthsKey), stored);
    }
}

void refitColumnWidthsOnce(const QStringList& tables, Defaults& defaults)
{
    if (defaults.flag(QLatin1StringView(kColumnWidthsRefitKey)))
        return;
    // Marked first, so the clean-up runs once even when there is nothing to drop.
    defaults.set(QLatin1StringView(kColumnWidthsRefitKey), true);
    std::optional<QVariantMap> stored = storedWidths(defaults);
    if (!stored || stored->isEmpty())
        return;
    // The copy is written before anything is removed, and holds all tables, not only those about
    // to be dropped.
    defaults.set(QLatin1StringView(kColumnWidthsBackupKey), *stored);
    for (const QString& table : tables)
        stored->remove(table);
    defaults.set(QLatin1StringView(kColumnWidthsKey), *stored);
}

} // namespace tarnwick
