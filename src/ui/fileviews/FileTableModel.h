#pragma once

#include "core/files/FieldSchema.h"
#include "core/files/FileItemSort.h"
#include "core/listing/DisplayRows.h"
#include "ui/fileviews/MediaMetaText.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <optional>

namespace tarnwick {

class TabModel;

// Which declarative table a model feeds: the file table of the list mode or
// one of the media tables of the images, video and slides modes.
enum class FileTableKind { files, images, video, slides };

// The rows and columns of a declarative table: one row per entry of the
// tab's displayItems (the parent row included). The file table's columns
// are "Name", "#", "Size", "Modified", then one per field of the tab's
// schema, in its order, titled with the field's name; a media table's are
// "Name", "#", its three media facts with "Size" before them (images) or
// after them (video, slides), and "Modified", without fields.
//
// Contract:
// - The model never sorts: the four fixed columns name the sort key a
//   header click writes into the tab's sortOrder (`sortKey`); field and
//   media columns have none. The rows come back sorted as a new listing.
// - A new listing or schema resets the model; new field values, a new
//   field edit and measured folder sizes tell the changed columns.
// - Display text: the name, the size text (SizeCell), the date as
//   "dd.MM.yyyy HH:mm" whatever the locale, "—" for an unreadable one, a
//   field's value; the accessible text of a field cell is
//   FieldCell::accessibleName. Header data carries each column's ideal
//   width (size hint) and its limits (TableColumns' roles).
// Main thread.
class FileTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, tag, size, modified, media, custom };

    explicit FileTableModel(FileTableKind kind, QObject* parent = nullptr);
    ~FileTableModel() override;

    void setTab(TabModel* tab);
    TabModel* tab() const { return tab_; }

    FileTableKind kind() const { return kind_; }
    // What a column shows; the name is always the first.
    Column columnAt(int column) const;
    // The media fact of a media column; none for the others.
    std::optional<MediaField> mediaField(int column) const;
    // The column of the first field: the fields follow the fixed columns.
    int firstField() const;

    const DisplayRows& items() const { return items_; }
    const QList<FieldDefinition>& fields() const { return fields_; }
    // The field of a column; none for the fixed ones.
    const FieldDefinition* field(int column) const;
    QString value(int row, const FieldDefinition& field) const;

    std::optional<FileItemKey> sortKey(int column) const;
    static QString modifiedText(const FileItem& item);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void reset();
    void columnsChanged(int first, int last);

    const FileTableKind kind_;
    QPointer<TabModel> tab_;
    DisplayRows items_;
    QList<FieldDefinition> fields_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
