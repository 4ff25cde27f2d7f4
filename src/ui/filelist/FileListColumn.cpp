#include "ui/filelist/FileListColumn.h"

#include "platform/text/Localization.h"

#include <array>

namespace tarnwick {
namespace {

struct Fixed {
    const char* id;
    const char* title;
    double min;
    double ideal;
    double max;
    const char* sortKey; // null: does not sort
    FileListColumn::Kind kind;
    FileListColumn::Payload payload;
};

using K = FileListColumn::Kind;
constexpr double kLargest = FileListColumn::kLargest;

const Fixed kName{"name", "Name", 100, 260, kLargest, "name", K::name, {}};
const Fixed kTag{"tag", "#", 18, 26, 1000, "tag", K::tag, {}};
const Fixed kSize{"size", "Size", 24, 70, 1000, "size", K::size, {}};
const Fixed kModified{"modified", "Modified", 24, 140, 1000, "modified", K::modified, {}};

Fixed named(Fixed column, double ideal)
{
    column.ideal = ideal;
    return column;
}

const std::array<Fixed, 4>& filesTable()
{
    static const std::array<Fixed, 4> table{kName, kTag, kSize, kModified};
    return table;
}

const std::array<Fixed, 7>& imagesTable()
{
    static const std::array<Fixed, 7> table{
        named(kName, 220), kTag, kSize,
        Fixed{"dimensions", "Dimensions", 24, 90, 1000, nullptr, K::image, ImageField::dimensions},
        Fixed{"dpi", "DPI", 24, 44, 1000, nullptr, K::image, ImageField::dpi},
        Fixed{"color", "Color", 24, 90, 1000, nullptr, K::image, ImageField::color},
        kModified,
    };
    return table;
}

const std::array<Fixed, 7>& videoTable()
{
    static const std::array<Fixed, 7> table{
        named(kName, 220), kTag,
        Fixed{"duration", "Duration", 24, 70, 1000, nullptr, K::video, VideoField::duration},
        Fixed{"dimensions", "Dimensions", 24, 90, 1000, nullptr, K::video, VideoField::dimensions},
        Fixed{"fps", "Frame rate", 24, 80, 1000, nullptr, K::video, VideoField::fps},
        kSize, kModified,
    };
    return table;
}

const std::array<Fixed, 7>& slidesTable()
{
    static const std::array<Fixed, 7> table{
        named(kName, 240), kTag,
        Fixed{"format", "Format", 24, 80, 1000, nullptr, K::doc, DocField::format},
        Fixed{"color", "Color", 24, 70, 1000, nullptr, K::doc, DocField::color},
        Fixed{"pages", "Pages", 24, 50, 1000, nullptr, K::doc, DocField::pages},
        kSize, kModified,
    };
    return table;
}

FileListColumn column(const Fixed& fixed)
{
    return {QLatin1StringView(fixed.id),
            localizedColumnTitle(QLatin1StringView(fixed.title)),
            fixed.min,
            fixed.ideal,
            fixed.max,
            fixed.sortKey ? std::optional<QString>(QLatin1StringView(fixed.sortKey)) : std::nullopt,
            fixed.kind,
            fixed.payload};
}

template <std::size_t count>
QList<FileListColumn> columns(const std::array<Fixed, count>& table)
{
    QList<FileListColumn> made;
    made.reserve(qsizetype(count));
    for (const Fixed& fixed : table)
        made.append(column(fixed));
    return made;
}

FileListColumn extraColumn(const ListColumnOption& option)
{
    const ColumnWidthRange widths = extraColumnWidths(option.id);
    // The comments' column is the one their cells and their inline editor
    // serve; every other option shows its value as text.
    if (option.id == u"comment")
        return {option.id, option.title, 24, widths.preferred, widths.maximum, option.sortKey, K::comment, {}};
    return {option.id, option.title, 24, widths.preferred, widths.maximum, option.sortKey, K::extra, option.id};
}

} // namespace

QString FileListColumn::cellKind() const
{
    switch (kind) {
    case Kind::field: {
        const auto* definition = std::get_if<FieldDefinition>(&payload);
        return definition && definition->kind == FieldDefinition::Kind::choice ? QStringLiteral("choice")
                                                                               : QStringLiteral("text");
    }
    case Kind::name: return QStringLiteral("name");
    case Kind::tag: return QStringLiteral("tag");
    default: return QStringLiteral("text");
    }
}

QList<FileListColumn> FileListColumn::catalogue(FileListLayout layout, const QList<FieldDefinition>& fields)
{
    switch (layout) {
    case FileListLayout::files: {
        QList<FileListColumn> made = columns(filesTable());
        for (const FieldDefinition& field : fields)
            made.append({QStringLiteral("field:") + field.id, field.name, 24, field.width, 2000, std::nullopt,
                         Kind::field, field});
        return made;
    }
    case FileListLayout::images: return columns(imagesTable());
    case FileListLayout::video: return columns(videoTable());
    case FileListLayout::slides: return columns(slidesTable());
    }
    Q_UNREACHABLE();
}

QList<FileListColumn> FileListColumn::visibleColumns(FileListLayout layout, const QList<FieldDefinition>& fields,
                                                     const ColumnPrefs& prefs)
{
    const QList<FileListColumn> catalogued = catalogue(layout, fields);
    QStringList ids;
    for (const FileListColumn& entry : catalogued)
        ids.append(entry.id);
    QList<FileListColumn> shown;
    for (const QString& id : tarnwick::visibleColumns(ids, prefs)) {
        if (const qsizetype at = ids.indexOf(id); at >= 0)
            shown.append(catalogued[at]);
        else if (const std::optional<ListColumnOption> option = listColumnOption(id))
            shown.append(extraColumn(*option));
    }
    return shown;
}

const QSet<QString>& FileListColumn::mediaTitles()
{
    static const QSet<QString> titles = [] {
        QSet<QString> made;
        for (const FileListLayout layout : {FileListLayout::images, FileListLayout::video, FileListLayout::slides}) {
            for (const FileListColumn& entry : catalogue(layout, {})) {
                if (entry.kind == Kind::image || entry.kind == Kind::video || entry.kind == Kind::doc)
                    made.insert(entry.title);
            }
        }
        return made;
    }();
    return titles;
}

} // namespace tarnwick
