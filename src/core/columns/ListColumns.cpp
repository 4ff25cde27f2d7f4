/*
 * Works out which columns the table file list shows, in what order, and which step aside when
 * space runs short. Stored preferences are checked and read into a ColumnPrefs; toggling, hiding
 * and reordering change only that value in memory, so a change lasts once saveColumnPrefs writes
 * it back. visibleColumns combines a layout's own columns with those preferences, and the menu
 * takes its check marks from it. Preferences work on identifiers, while the fitting to a width
 * works on localised titles.
 */
#include "core/columns/ListColumns.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <array>

namespace tarnwick {
namespace {

// Holds plain C strings so the table can be constexpr; option() turns a row into Qt texts.
struct ExtraColumn {
    const char* id;
    const char* title;
    const char* sortKey; // null: the column cannot sort
    ColumnWidthRange widths;
};

// The row order matters: without a stored order, added columns appear in this sequence, whatever
// the sequence in which the user added them. The count must match the rows, as a larger one would
// leave entries with a null id.
constexpr std::array<ExtraColumn, 13> kExtraColumns{{
    {"kind", "Kind", "kind", {120, 170}},
    {"ext", "Extension", "ext", {60, 100}},
    {"created", "Date Created", "created", {118, 140}},
    {"added", "Date Added", "added", {118, 140}},
    {"opened", "Date Last Opened", nullptr, {118, 140}},
    {"owner", "Owner", nullptr, {80, 130}},
    {"group", "Group", nullptr, {70, 120}},
    {"access", "Access", nullptr, {84, 100}},
    {"path", "Path", "path", {220, 600}},
    {"parent", "Parent", "parent", {120, 260}},
    {"tags", "Tags", "tags", {110, 200}},
    {"comment", "Comments", "comment", {160, 400}},
    {"version", "Version", nullptr, {60, 100}},
}};

constexpr ColumnWidthRange kOtherColumnWidths{160, 400};

const QString kName = QStringLiteral("name");

ListColumnOption option(const ExtraColumn& column)
{
    // The title is localised on each call, not kept. The null check on the sort key is needed
    // because a view of a null pointer becomes an empty QString, and the optional would then hold
    // a value for a column that cannot sort.
    return {QLatin1StringView(column.id), localizedColumnTitle(QLatin1StringView(column.title)),
            column.sortKey ? std::optional<QString>(QLatin1StringView(column.sortKey))
                           : std::nullopt};
}

bool isExtra(const QString& id)
{
    return std::ranges::any_of(kExtraColumns,
                               [&](const ExtraColumn& column) { return id == column.id; });
}

std::optional<QStringList> textList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant& element : value.toList()) {
        // One element that is not text rejects the whole list; an empty list passes.
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

// The stored dictionary when every entry is a dictionary of text lists.
std::optional<QVariantMap> storedPrefs(const Defaults& defaults)
{
    const std::optional<QVariantMap> stored = defaults.dictionary(QLatin1StringView(kListColumnsKey));
    if (!stored)
        return std::nullopt;
    for (const QVariant& entry : *stored) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        for (const QVariant& list : entry.toMap()) {
            if (!textList(list))
                return std::nullopt;
        }
    }
    return stored;
}

// The list's members that are in `order`, in its sequence, then the rest.
QStringList orderedBy(const QStringList& list, const QStringList& order)
{
    QStringList result;
    // With list name, size, kind and order kind, owner, name the result is kind, name, size: owner
    // is not in the list and is skipped, and size follows at the end. An identifier repeated in
    // the order is taken once.
    for (const QString& id : order) {
        if (list.contains(id) && !result.contains(id))
            result.append(id);
    }
    for (const QString& id : list) {
        if (!order.contains(id))
            result.append(id);
    }
    return result;
}

void nameFirst(QStringList& ids)
{
    const qsizetype index = ids.indexOf(kName);
    if (index > 0)
        ids.move(index, 0);
}

} // namespace

QList<ListColumnOption> extraListColumns()
{
    QList<ListColumnOption> options;
    for (const ExtraColumn& column : kExtraColumns)
        options.append(option(column));
    return options;
}

std::optional<ListColumnOption> listColumnOption(const QString& id)
{
    for (const ExtraColumn& column : kExtraColumns) {
        if (id == column.id)
            return option(column);
    }
    return std::nullopt;
}

ColumnWidthRange extraColumnWidths(const QString& id)
{
    for (const ExtraColumn& column : kExtraColumns) {
        if (id == column.id)
            return column.widths;
    }
    return kOtherColumnWidths;
}

QString columnPrefsKey(const QString& side, const QString& layout)
{
    return side + u'.' + layout;
}

ColumnPrefs loadColumnPrefs(const QString& side, const QString& layout, const Defaults& defaults)
{
    const std::optional<QVariantMap> stored = storedPrefs(defaults);
    if (!stored)
        return {};
    QVariantMap entry;
    // For side "right" and layout "images" this tries "right.images", then "images". The first
    // match is used whole, even if its lists are empty; the two are never merged.
    if (const auto own = stored->constFind(columnPrefsKey(side, layout)); own != stored->cend())
        entry = own->toMap();
    else if (const auto shared = stored->constFind(layout); shared != stored->cend())
        entry = shared->toMap();
    else
        return {};

    ColumnPrefs prefs;
    // A missing list reads as empty. Only the added identifiers can be checked here, because the
    // layout's own columns are not known to this function.
    for (const QString& id : textList(entry.value(QStringLiteral("added"))).value_or(QStringList())) {
        if (isExtra(id))
            prefs.added.append(id);
    }
    prefs.hidden = textList(entry.value(QStringLiteral("hidden"))).value_or(QStringList());
    prefs.hidden.removeAll(kName);
    prefs.order = textList(entry.value(QStringLiteral("order"))).value_or(QStringList());
    return prefs;
}

void saveColumnPrefs(const ColumnPrefs& prefs, const QString& key, Defaults& defaults)
{
    // Reads the stored dictionary afresh, so entries saved meanwhile under other keys are kept.
    QVariantMap stored = storedPrefs(defaults).value_or(QVariantMap());
    stored.insert(key, QVariantMap{
                           {QStringLiteral("added"), prefs.added},
                           {QStringLiteral("hidden"), prefs.hidden},
                           {QStringLiteral("order"), prefs.order},
                       });
    defaults.set(QLatin1StringView(kListColumnsKey), stored);
}

QStringList visibleColumns(const QStringList& base, const ColumnPrefs& prefs)
{
    QStringList shown;
    for (const QString& id : base) {
        if (id == kName || !prefs.hidden.contains(id))
            shown.append(id);
    }
    // An extra column that the layout already has is skipped here, so it shows once and obeys the
    // hidden list instead.
    for (const ExtraColumn& column : kExtraColumns) {
        const QString id = QLatin1StringView(column.id);
        if (prefs.added.contains(id) && !base.contains(id))
            shown.append(id);
    }
    if (prefs.order.isEmpty())
        return shown;
    // A stored order may predate a column; such a column lands at the right end, and "name" moves
    // back to the front.
    shown = orderedBy(shown, prefs.order);
    nameFirst(shown);
    return shown;
}

void toggleColumn(const QString& id, const QStringList& base, ColumnPrefs& prefs)
{
    if (id == kName)
        return;
    // The layout's own columns are looked up first, so an extra identifier among them toggles in
    // hidden, not in added.
    QStringList* list = base.contains(id) ? &prefs.hidden : isExtra(id) ? &prefs.added : nullptr;
    if (!list)
        return;
    if (list->contains(id))
        list->removeAt(list->indexOf(id));
    else
        list->append(id);
}

void hideColumn(const QString& id, const QStringList& base, ColumnPrefs& prefs)
{
    if (id == kName)
        return;
    if (!base.contains(id))
        prefs.added.removeAll(id);
    else if (!prefs.hidden.contains(id))
        prefs.hidden.append(id);
}

void reorderColumns(const QStringList& shown, ColumnPrefs& prefs)
{
    QStringList order = shown;
    nameFirst(order);
    // After a drag to name, size, kind, an old order of name, kind, owner, size becomes name,
    // size, kind, owner. Columns not shown lose their old position but keep their sequence among
    // themselves.
    for (const QString& id : std::as_const(prefs.order)) {
        if (!shown.contains(id))
            order.append(id);
    }
    prefs.order = order;
}

QList<ListColumnMenuItem> columnMenuItems(const QList<std::pair<QString, QString>>& base,
                                          const ColumnPrefs& prefs)
{
    QStringList baseIDs;
    for (const auto& [id, title] : base)
        baseIDs.append(id);
    const QStringList shown = visibleColumns(baseIDs, prefs);

    QList<std::pair<QString, QString>> entries = base;
    for (const ListColumnOption& extra : extraListColumns()) {
        if (!baseIDs.contains(extra.id))
            entries.append({extra.id, extra.title});
    }
    // Stable, so equal titles keep the layout's columns ahead of the extra ones.
    std::ranges::stable_sort(entries, [](const auto& left, const auto& right) {
        return left.second.compare(right.second, Qt::CaseInsensitive) < 0;
    });

    QList<ListColumnMenuItem> items;
    for (const auto& [id, title] : entries)
        items.append({id, title, shown.contains(id), id != kName});
    return items;
}

QSet<QString> narrowHiddenColumns(const QStringList& titles, double width)
{
    QSet<QString> hidden;
    const QString comment = localizedColumnTitle(QStringLiteral("Comment"));
    const QString modified = localizedColumnTitle(QStringLiteral("Modified"));
    if (width < 640 && titles.contains(comment))
        hidden.insert(comment);
    if (width < 480 && titles.contains(modified))
        hidden.insert(modified);
    return hidden;
}

QSet<QString> autoHiddenColumns(const ColumnFit& fit)
{
    QSet<QString> hidden = narrowHiddenColumns(fit.shown, fit.availableWidth);
    if (fit.fittingOff)
        return hidden;
    // Each hidden column frees its width and one spacing. Needing 700 points in 600, a 160 point
    // comment with spacing 10 already went by the width rule, leaving 100 - 170 = -70, so nothing
    // more hides.
    double overflow = fit.neededWidth - fit.availableWidth;
    for (const QString& title : std::as_const(hidden))
        overflow -= fit.widths.value(title, 0) + fit.spacing;

    const QString comment = localizedColumnTitle(QStringLiteral("Comment"));
    QSet<QString> extraTitles;
    for (const ListColumnOption& extra : extraListColumns())
        extraTitles.insert(extra.title);
    QStringList candidates{comment};
    // Walks from the right; the comment is left out because it already heads the candidates.
    for (auto title = fit.shown.crbegin(); title != fit.shown.crend(); ++title) {
        if (extraTitles.contains(*title) && *title != comment)
            candidates.append(*title);
    }
    for (auto title = fit.shown.crbegin(); title != fit.shown.crend(); ++title) {
        if (fit.mayGiveWay.contains(*title) && !extraTitles.contains(*title))
            candidates.append(*title);
    }
    candidates.append(localizedColumnTitle(QStringLiteral("Modified")));

    for (const QString& candidate : std::as_const(candidates)) {
        if (overflow <= 0.5)
            break;
        // Skips titles hidden above, whose width must not be subtracted twice.
        if (!fit.shown.contains(candidate) || hidden.contains(candidate))
            continue;
        hidden.insert(candidate);
        overflow -= fit.widths.value(candidate, 0) + fit.spacing;
    }
    return hidden;
}

ListColumnPrefs& ListColumnPrefs::shared()
{
    // Built on the first call and shared by all later ones.
    static ListColumnPrefs prefs;
    return prefs;
}

} // namespace tarnwick
