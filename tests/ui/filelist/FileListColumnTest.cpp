/*
 * Pins down the columns of the table file list without a window or files: which ones a layout
 * shows under given preferences, in what order, and with what titles, widths, sort keys and cell
 * kinds. Two helpers keep the cases short, one reducing columns to their ids and one building a
 * custom field. Some checks reach into the catalogue by position, so a column added or moved there
 * shifts them.
 */
#include "ui/filelist/FileListColumn.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Keeps the order of the columns, so a comparison checks their sequence as well as their presence.
QStringList ids(const QList<FileListColumn>& columns)
{
    QStringList made;
    for (const FileListColumn& column : columns)
        made.append(column.id);
    return made;
}

// The name is the id in capitals, which shows where a column takes each from: "client" becomes the
// id "field:client" and the title "CLIENT".
FieldDefinition field(const QString& id, FieldDefinition::Kind kind = FieldDefinition::Kind::text, double width = 120)
{
    FieldDefinition definition;
    definition.id = id;
    definition.name = id.toUpper();
    definition.kind = kind;
    definition.width = width;
    return definition;
}

TEST(FileListColumnTest, LayoutsHaveTheirWordsAndNoOther)
{
    // The files layout is written as "list"; the enumerator's own name is not an accepted word and
    // gives nullopt.
    EXPECT_EQ(FileListLayout::fromRawValue(u"list"), FileListLayout::files);
    EXPECT_EQ(FileListLayout::fromRawValue(u"files"), std::nullopt);
    EXPECT_EQ(FileListLayout(FileListLayout::slides).rawValue(), "slides");
}

TEST(FileListColumnTest, VisibleColumnsFollowTheSidesPreferences)
{
    const QList<FieldDefinition> fields{field("client"), field("stage")};
    const struct {
        FileListLayout::Value layout;
        // Holds the added, hidden and ordered ids, in that sequence. In the second case below
        // "name" and "tag" are hidden and "size" is put before "name": the tag goes, the name
        // stays in front, and size comes next.
        ColumnPrefs prefs;
        QStringList shown;
    } cases[] = {
        {FileListLayout::files, {}, {"name", "tag", "size", "modified", "field:client", "field:stage"}},
        // "name" cannot hide and always leads, whatever the order says.
        {FileListLayout::files, {{}, {"name", "tag"}, {"size", "name"}},
         {"name", "size", "modified", "field:client", "field:stage"}},
        // Unknown identifiers in the order or among the added are ignored.
        {FileListLayout::files, {{"bogus", "kind"}, {}, {"nothing", "kind"}},
         {"name", "kind", "tag", "size", "modified", "field:client", "field:stage"}},
        // Only the files layout takes the fields.
        {FileListLayout::images, {}, {"name", "tag", "size", "dimensions", "dpi", "color", "modified"}},
        {FileListLayout::video, {{"comment"}, {"tag"}, {}},
         {"name", "duration", "dimensions", "fps", "size", "modified", "comment"}},
        {FileListLayout::slides, {}, {"name", "tag", "format", "color", "pages", "size", "modified"}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ids(FileListColumn::visibleColumns(entry.layout, fields, entry.prefs)), entry.shown)
            << FileListLayout(entry.layout).rawValue().toStdString() << " " << entry.prefs.order.join(',').toStdString();
}

TEST(FileListColumnTest, ColumnsCarryTheirWidthsSortKeysAndCellWords)
{
    const QList<FileListColumn> video =
        FileListColumn::visibleColumns(FileListLayout::video, {}, {{"comment"}, {}, {}});
    // An added column that no order mentions comes after the layout's own.
    const FileListColumn& comment = video.last();
    EXPECT_EQ(comment.title, "Comments");
    EXPECT_EQ(comment.min, 24);
    EXPECT_EQ(comment.ideal, 160);
    EXPECT_EQ(comment.max, 400);
    EXPECT_EQ(comment.sortKey, "comment");
    EXPECT_EQ(comment.kind, FileListColumn::Kind::comment) << "its cells show and edit comments";

    const QList<FileListColumn> files = FileListColumn::catalogue(
        FileListLayout::files, {field("client", FieldDefinition::Kind::text, 90),
                                field("stage", FieldDefinition::Kind::choice)});
    // Four built-in columns come before the fields, so the first field is at 4 and the second at
    // 5.
    const FileListColumn& client = files[4];
    EXPECT_EQ(client.id, "field:client");
    EXPECT_EQ(client.title, "CLIENT");
    EXPECT_EQ(client.min, 24);
    EXPECT_EQ(client.ideal, 90);
    EXPECT_EQ(client.max, 2000);
    EXPECT_EQ(client.sortKey, std::nullopt);
    EXPECT_EQ(files[0].ideal, 260);
    EXPECT_EQ(FileListColumn::catalogue(FileListLayout::slides, {})[0].ideal, 240);

    EXPECT_EQ(files[0].cellKind(), "name");
    EXPECT_EQ(files[1].cellKind(), "tag");
    EXPECT_EQ(files[2].cellKind(), "text");
    EXPECT_EQ(client.cellKind(), "text");
    EXPECT_EQ(files[5].cellKind(), "choice");
    EXPECT_EQ(FileListColumn::catalogue(FileListLayout::images, {})[3].cellKind(), "text");
}

// Dimensions and Color each belong to two layouts, but the set holds every title once.
TEST(FileListColumnTest, MediaTitlesAreTheMediaLayoutsOwnColumns)
{
    EXPECT_EQ(FileListColumn::mediaTitles(),
              (QSet<QString>{"Dimensions", "DPI", "Color", "Duration", "Frame rate", "Format", "Pages"}));
}

} // namespace
} // namespace tarnwick
