#include "ui/fileviews/FileTableModel.h"

#include "core/files/FileFormatting.h"
#include "core/panes/TabModel.h"
#include "platform/text/Localization.h"
#include "ui/filelist/TableColumns.h"
#include "ui/fileviews/FieldCell.h"
#include "ui/fileviews/SizeCell.h"
#include "ui/fileviews/TagColorCell.h"

#include <QSize>

namespace tarnwick {
namespace {

struct ColumnWidths {
    int minimum;
    int ideal;
    int maximum;
};

// Points: minimum, ideal, maximum; the name column has no maximum.
constexpr ColumnWidths kFixedWidths[] = {{150, 260, 100000}, {22, 26, 1000}, {66, 84, 1000}, {135, 170, 1000}};

} // namespace

FileTableModel::FileTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

FileTableModel::~FileTableModel()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

void FileTableModel::setTab(TabModel* tab)
{
    if (tab == tab_)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    tab_ = tab;
    if (tab) {
        const auto fieldColumns = [this] { columnsChanged(firstField, columnCount() - 1); };
        tabWatch_ = {
            connect(&tab->listing(), &TabListing::displayItemsChanged, this, &FileTableModel::reset),
            connect(&tab->fields(), &TabFields::fieldSchemaChanged, this, &FileTableModel::reset),
            connect(&tab->fields(), &TabFields::fieldValuesChanged, this, fieldColumns),
            connect(&tab->fields(), &TabFields::editingFieldChanged, this, fieldColumns),
            connect(&tab->listing(), &TabListing::folderSizesChanged, this, [this] { columnsChanged(size, size); }),
        };
    }
    reset();
}

void FileTableModel::reset()
{
    beginResetModel();
    items_ = tab_ ? tab_->displayItems() : DisplayRows();
    fields_ = tab_ ? tab_->fields().fieldSchema().fields : QList<FieldDefinition>();
    endResetModel();
}

void FileTableModel::columnsChanged(int first, int last)
{
    if (items_.isEmpty() || last < first)
        return;
    Q_EMIT dataChanged(index(0, first), index(int(items_.size()) - 1, last));
}

const FieldDefinition* FileTableModel::field(int column) const
{
    const qsizetype at = column - firstField;
    return at >= 0 && at < fields_.size() ? &fields_[at] : nullptr;
}

QString FileTableModel::value(int row, const FieldDefinition& field) const
{
    if (!tab_ || row < 0 || row >= items_.size())
        return {};
    return tab_->fields().fieldValues().value(items_[row].url).value(field.id);
}

std::optional<FileItemKey> FileTableModel::sortKey(int column)
{
    switch (column) {
    case name: return FileItemKey::name;
    case tag: return FileItemKey::tagSortRank;
    case size: return FileItemKey::size;
    case modified: return FileItemKey::dateModified;
    default: return std::nullopt;
    }
}

QString FileTableModel::modifiedText(const FileItem& item)
{
    return item.dateModified == distantPast() ? QStringLiteral("—") : fileDateFormatter.string(item.dateModified);
}

int FileTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

int FileTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : firstField + int(fields_.size());
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const FileItem& item = items_[index.row()];
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (column) {
        case name: return item.name;
        case tag: return TagColorCell::accessibleName(item);
        case size: return tab_ ? SizeCell::text(item, tab_->folderSizes()) : QString();
        case modified: return modifiedText(item);
        default: break;
        }
        const FieldDefinition* definition = field(column);
        if (!definition || item.isParentLink)
            return role == Qt::DisplayRole ? QString() : QStringLiteral(" ");
        const QString shown = value(index.row(), *definition);
        return role == Qt::DisplayRole ? shown : FieldCell::accessibleName(*definition, shown);
    }
    if (role == Qt::ToolTipRole && column == tag)
        return TagColorCell::toolTip(item);
    return {};
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const FieldDefinition* definition = field(section);
    const ColumnWidths widths = definition ? ColumnWidths{70, int(definition->width), 2000} : kFixedWidths[section];
    switch (role) {
    case Qt::DisplayRole: {
        static const char* const kTitles[] = {"Name", "#", "Size", "Modified"};
        // A field's name is the user's own and shown as typed.
        return definition ? definition->name : localized(QString::fromLatin1(kTitles[section]));
    }
    case Qt::SizeHintRole: return QSize(widths.ideal, 0);
    case TableColumns::minimumWidthRole: return widths.minimum;
    case TableColumns::maximumWidthRole: return widths.maximum;
    default: return {};
    }
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

} // namespace tarnwick
