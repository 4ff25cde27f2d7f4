#pragma once

#include "core/columns/ListColumns.h"
#include "core/files/FieldSchema.h"
#include "ui/filelist/FileListLayout.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace tarnwick {

// What an image, video or document column of a media layout shows.
enum class ImageField { dimensions, dpi, color };
enum class VideoField { duration, dimensions, fps };
enum class DocField { format, color, pages };

// One column of the table file list: its identifier (also the key of the
// column preferences), header title, widths in points, the sort key it
// sorts by (none: it does not sort) and what it shows. A plain value; the
// catalogues are fixed tables, so building one allocates only for the
// custom-field columns. Main thread (titles are localised when made).
struct FileListColumn {
    enum class Kind { field, image, video, doc, extra, name, tag, size, comment, modified };
    // A field column's definition, a media column's property, or an extra
    // column's option id; nothing for the other kinds.
    using Payload = std::variant<std::monostate, FieldDefinition, ImageField, VideoField, DocField, QString>;

    QString id;
    QString title;
    double min = 0;
    double ideal = 0;
    double max = 0;
    std::optional<QString> sortKey;
    Kind kind = Kind::name;
    Payload payload;

    bool operator==(const FileListColumn&) const = default;

    // The width that stands for "as wide as it likes".
    static constexpr double kLargest = 1'000'000;

    // "choice" for a field column of a choice field, "name" and "tag" for
    // those kinds, "text" for every other column: cells are shared by
    // columns of the same word only.
    QString cellKind() const;

    // The layout's fixed columns; the files layout appends one column per
    // custom field ("field:" + its id), the other layouts ignore `fields`.
    static QList<FileListColumn> catalogue(FileListLayout layout, const QList<FieldDefinition>& fields);
    // The columns to show, left to right, for a side's preferences of the
    // layout: the catalogue's not hidden ("name" always, and first), then
    // the extra columns added, in the user's order. The extra "comment"
    // column is of the comment kind, every other one of the extra kind.
    static QList<FileListColumn> visibleColumns(FileListLayout layout, const QList<FieldDefinition>& fields,
                                                const ColumnPrefs& prefs);
    // The titles of the image, video and document columns of the three media
    // layouts; made once.
    static const QSet<QString>& mediaTitles();
};

} // namespace tarnwick
