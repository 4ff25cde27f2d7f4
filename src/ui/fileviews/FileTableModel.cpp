/*
 * Presents a tab's shown items as a table: a run of fixed columns chosen by the table kind, then,
 * for the files kind only, one column for each field of the tab. setTab() connects to the tab's
 * listing and fields. New rows or a new field schema go through reset(), which takes both over
 * again, while changed values and folder sizes only announce the columns concerned. firstField()
 * is the border between the two runs, and the column lookups, the cell texts and the headers all
 * depend on it.
 */
#include "ui/fileviews/FileTableModel.h"

#include "core/files/FileFormatting.h"
#include "core/panes/TabModel.h"
#include "platform/text/Localization.h"
#include "ui/filelist/TableColumns.h"
#include "ui/fileviews/FieldCell.h"
#include "ui/fileviews/SizeCell.h"
#include "ui/fileviews/TagColorCell.h"

#include <QSize>

#include <vector>

namespace tarnwick {
namespace {

// In points, with minimum, ideal and maximum in rising order. headerData() hands out the ideal as
// the size hint and the other two under their own roles.
struct ColumnWidths {
    int minimum;
    int ideal;
    int maximum;
};

// A column that is not a field: what it shows, its title (`ownTitle`: one
// translated apart from the same word elsewhere) and its widths in points;
// the name column has no maximum.
struct FixedColumn {
    FileTableModel::Column column;
    // Set only where `column` is media. Several columns of one table share that value, and this
    // tells them apart.
    std::optional<MediaField> media;
    // Looked up for translation as Latin-1 text, so it must hold no other characters.
    const char* title;
    bool ownTitle;
    ColumnWidths widths;
};

using C = FileTableModel::Column;
// Shared by the four tables, so a change here reaches each of them.
constexpr ColumnWidths kTag{22, 26, 1000};
constexpr ColumnWidths kModified{135, 170, 1000};

// The place in the list is the model's column number, so inserting or moving an entry shifts the
// columns after it and the start of the fields. The lists are built on the first call and live on,
// so pointers and references into them stay good.
const std::vector<FixedColumn>& fixedColumns(FileTableKind kind)
{
    static const std::vector<FixedColumn> files{{C::name, {}, "Name", false, {150, 260, 100000}},
                                                {C::tag, {}, "#", false, kTag},
                                                {C::size, {}, "Size", false, {66, 84, 1000}},
                                                {C::modified, {}, "Modified", false, kModified}};
    static const std::vector<FixedColumn> images{{C::name, {}, "Name", false, {130, 220, 100000}},
                                                 {C::tag, {}, "#", false, kTag},
                                                 {C::size, {}, "Size", false, {66, 84, 1000}},
                                                 {C::media, ImageField::dimensions, "Dimensions", true, {88, 110, 1000}},
                                                 {C::media, ImageField::dpi, "DPI", false, {44, 56, 1000}},
                                                 {C::media, ImageField::color, "Color", false, {80, 130, 1000}},
                                                 {C::modified, {}, "Modified", false, kModified}};
    static const std::vector<FixedColumn> video{{C::name, {}, "Name", false, {130, 220, 100000}},
                                                {C::tag, {}, "#", false, kTag},
                                                {C::media, VideoField::duration, "Duration", false, {80, 96, 1000}},
                                                {C::media, VideoField::dimensions, "Dimensions", true, {88, 110, 1000}},
                                                {C::media, VideoField::fps, "Frame rate", true, {70, 88, 1000}},
                                                {C::size, {}, "Size", false, {66, 84, 1000}},
                                                {C::modified, {}, "Modified", false, kModified}};
    static const std::vector<FixedColumn> slides{{C::name, {}, "Name", false, {130, 240, 100000}},
                                                 {C::tag, {}, "#", false, kTag},
                                                 {C::media, DocField::format, "Format", false, {84, 116, 1000}},
                                                 {C::media, DocField::color, "Color", false, {60, 96, 1000}},
                                                 {C::media, DocField::pages, "Pages", false, {52, 66, 1000}},
                                                 {C::size, {}, "Size", false, {66, 90, 1000}},
                                                 {C::modified, {}, "Modified", false, kModified}};
    switch (kind) {
    // Leaves the switch for the last return, which also answers for a value outside the enum.
    case FileTableKind::files: break;
    case FileTableKind::images: return images;
    case FileTableKind::video: return video;
    case FileTableKind::slides: return slides;
    }
    return files;
}

} // namespace

FileTableModel::FileTableModel(FileTableKind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind)
{
}

// QObject would drop these connections too, but only in its own destructor, when this class's
// members are already gone.
FileTableModel::~FileTableModel()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

// Accepts null, which empties the table. The old tab's connections are cut before the new ones are
// made, so no signal of a former tab reaches this model.
void FileTableModel::setTab(TabModel* tab)
{
    if (tab == tab_)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    tab_ = tab;
    if (tab) {
        // Without fields the range is empty and columnsChanged() ignores it: the images table has
        // 7 fixed columns, so it would run from 7 to 6.
        const auto fieldColumns = [this] { columnsChanged(firstField(), columnCount() - 1); };
        tabWatch_ = {
            connect(&tab->listing(), &TabListing::displayItemsChanged, this, &FileTableModel::reset),
            connect(&tab->fields(), &TabFields::fieldSchemaChanged, this, &FileTableModel::reset),
            connect(&tab->fields(), &TabFields::fieldValuesChanged, this, fieldColumns),
            connect(&tab->fields(), &TabFields::editingFieldChanged, this, fieldColumns),
            connect(&tab->listing(), &TabListing::folderSizesChanged, this, [this] {
                // The size column is searched for because its place depends on the kind: 2 in the
                // files and images tables, 5 in the video and slides tables.
                for (int column = 0; column < firstField(); ++column) {
                    if (columnAt(column) == size)
                        columnsChanged(column, column);
                }
            }),
        };
    }
    reset();
}

// Rows and fields change together between begin and end, since the column count follows the
// fields. Views drop their indexes on a reset, so value changes do not come this way.
void FileTableModel::reset()
{
    beginResetModel();
    items_ = tab_ ? tab_->displayItems() : DisplayRows();
    // The media tables show no fields.
    fields_ = tab_ && kind_ == FileTableKind::files ? tab_->fields().fieldSchema().fields : QList<FieldDefinition>();
    endResetModel();
}

// Both columns are included, and all rows are announced. An empty table returns early, as it has
// no last row to name.
void FileTableModel::columnsChanged(int first, int last)
{
    if (items_.isEmpty() || last < first)
        return;
    Q_EMIT dataChanged(index(0, first), index(int(items_.size()) - 1, last));
}

// Any number outside the fixed run gives custom, even one past the last field, so callers ask
// field() whether a definition exists.
FileTableModel::Column FileTableModel::columnAt(int column) const
{
    const std::vector<FixedColumn>& fixed = fixedColumns(kind_);
    return column >= 0 && column < int(fixed.size()) ? fixed[column].column : custom;
}

std::optional<MediaField> FileTableModel::mediaField(int column) const
{
    const std::vector<FixedColumn>& fixed = fixedColumns(kind_);
    return column >= 0 && column < int(fixed.size()) ? fixed[column].media : std::nullopt;
}

int FileTableModel::firstField() const
{
    return int(fixedColumns(kind_).size());
}

// With 4 fixed columns, column 5 is the field at 1; a fixed column gives a negative position and
// so null. The pointer is good until the next reset().
const FieldDefinition* FileTableModel::field(int column) const
{
    const qsizetype at = column - firstField();
    return at >= 0 && at < fields_.size() ? &fields_[at] : nullptr;
}

// Reads the tab at each call and keeps no value here, which is why dataChanged is enough after an
// edit.
QString FileTableModel::value(int row, const FieldDefinition& field) const
{
    if (!tab_ || row < 0 || row >= items_.size())
        return {};
    return tab_->fields().fieldValues().value(items_[row].url).value(field.id);
}

// Media and field columns have no key and give none.
std::optional<FileItemKey> FileTableModel::sortKey(int column) const
{
    switch (columnAt(column)) {
    case name: return FileItemKey::name;
    case tag: return FileItemKey::tagSortRank;
    case size: return FileItemKey::size;
    case modified: return FileItemKey::dateModified;
    default: return std::nullopt;
    }
}

// distantPast() marks an item without a usable date, and a dash is shown for it.
QString FileTableModel::modifiedText(const FileItem& item)
{
    return item.dateModified == distantPast() ? QStringLiteral("—") : fileDateFormatter.string(item.dateModified);
}

int FileTableModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(items_.size());
}

int FileTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : firstField() + int(fields_.size());
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const FileItem& item = items_[index.row()];
    const int column = index.column();
    // Fixed columns give one text for both roles; only field columns tell what is shown from what
    // is read aloud.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (columnAt(column)) {
        case name: return item.name;
        case tag: return TagColorCell::accessibleName(item);
        // A folder's size comes from the tab, so without one the cell stays empty.
        case size: return tab_ ? SizeCell::text(item, tab_->folderSizes()) : QString();
        case modified: return modifiedText(item);
        // The media cells keep their own state; the view tells their texts.
        case media: return QString();
        case custom: break;
        }
        const FieldDefinition* definition = field(column);
        // The parent entry shows no field values, whatever the tab may hold for its URL.
        if (!definition || item.isParentLink)
            return role == Qt::DisplayRole ? QString() : QStringLiteral(" ");
        const QString shown = value(index.row(), *definition);
        return role == Qt::DisplayRole ? shown : FieldCell::accessibleName(*definition, shown);
    }
    if (role == Qt::ToolTipRole && columnAt(column) == tag)
        return TagColorCell::toolTip(item);
    return {};
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const FieldDefinition* definition = field(section);
    // The check above makes this index valid: a section below columnCount() that is no field must
    // lie in the fixed run.
    const FixedColumn* fixed = definition ? nullptr : &fixedColumns(kind_)[section];
    // Fields have only an ideal width of their own; the limits of 70 and 2000 are the same for
    // all.
    const ColumnWidths widths = definition ? ColumnWidths{70, int(definition->width), 2000} : fixed->widths;
    switch (role) {
    case Qt::DisplayRole:
        // A field's name is the user's own and shown as typed.
        if (definition)
            return definition->name;
        return fixed->ownTitle ? localizedColumnTitle(QString::fromLatin1(fixed->title))
                               : localized(QString::fromLatin1(fixed->title));
    case Qt::SizeHintRole: return QSize(widths.ideal, 0);
    case TableColumns::minimumWidthRole: return widths.minimum;
    case TableColumns::maximumWidthRole: return widths.maximum;
    default: return {};
    }
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the table as a whole. Rows carry no drop flag, so to Qt's own
    // drop handling they are not targets.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

} // namespace tarnwick
