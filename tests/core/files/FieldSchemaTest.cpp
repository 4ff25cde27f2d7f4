/*
 * Checks the field list that a folder keeps in a JSON sidecar file, and how a folder without a
 * usable one inherits from those above it. Decoding is tested on literal JSON. The lookup tests
 * build small folder trees, then ask for the nearest schema within a number of levels. The writing
 * tests go through write() and read back with own(). An absent schema (nullopt) and an empty one
 * are different answers throughout, since an empty one ends the search.
 */
#include "core/files/FieldSchema.h"

#include "platform/files/NativePath.h"
#include "support/ChildRun.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick {
namespace {

using Kind = FieldDefinition::Kind;

class FieldSchemaTest : public test::TempFolderTest {
protected:
    // Puts raw bytes in the sidecar's place, so a test can also plant JSON that write() would not
    // produce. An empty folder name means the temporary folder itself.
    void writeSchema(const QString& folder, const QByteArray& json)
    {
        temp.file(folder.isEmpty() ? QString(FieldSchema::kFileName)
                                   : folder + u'/' + FieldSchema::kFileName,
                  json);
    }
};

TEST_F(FieldSchemaTest, FieldsReadWithTheirDefaultsAndChoiceFallbacks)
{
    // The kind is matched by exact case, so "Choice" reads as text, yet its choices are kept.
    // Choices given as bare strings get colours by position, an object without a colour leaves no
    // choice, and a width or choices value of the wrong type falls back to 120 or an empty list
    // without spoiling the field.
    const auto schema = FieldSchema::decode(R"({"fields": [
        {"id": "a1", "name": "Client"},
        {"id": "b2", "name": "State", "kind": "choice", "width": 88.5,
         "choices": [{"name": "Open", "color": 3}, {"name": "Done", "color": -1}]},
        {"id": "c3", "name": "Stage", "kind": "Choice", "choices": ["One", "Two"]},
        {"id": "d4", "name": "Many", "kind": "choice",
         "choices": ["1", "2", "3", "4", "5", "6", "7", "8", "9"]},
        {"id": "e5", "name": "Odd", "kind": "choice", "choices": [{"name": "No colour"}]},
        {"id": "f6", "name": "Wrong", "choices": 7, "width": "wide", "extra": true}
    ]})");
    ASSERT_TRUE(schema);
    QList<FieldChoice> nine;
    // Colours repeat after eight: the ninth choice has index 8, and 8 % 8 gives colour 0 again.
    for (int index = 0; index < 9; ++index)
        nine.append({QString::number(index + 1), index % 8});
    const QList<FieldDefinition> expected{
        {"a1", "Client", Kind::text, {}, 120},
        {"b2", "State", Kind::choice, {{"Open", 3}, {"Done", -1}}, 88.5},
        {"c3", "Stage", Kind::text, {{"One", 0}, {"Two", 1}}, 120},
        {"d4", "Many", Kind::choice, nine, 120},
        {"e5", "Odd", Kind::choice, {}, 120},
        {"f6", "Wrong", Kind::text, {}, 120},
    };
    EXPECT_EQ(schema->fields, expected);
}

TEST_F(FieldSchemaTest, AFileWithoutFieldsOrWithAFieldWithoutIdCountsAsAbsent)
{
    // A missing or non-text id, or an entry that is no object, rejects the whole file and not just
    // that entry.
    for (const char* json : {"", "not json", "[]", R"({"fields": {}})", R"({"other": []})",
                             R"({"fields": [{"name": "No id"}]})",
                             R"({"fields": [{"id": 5, "name": "Number id"}]})",
                             R"({"fields": ["text"]})"})
        EXPECT_EQ(FieldSchema::decode(json), std::nullopt) << json;
    // An empty list is a valid schema without fields, not an absent one.
    EXPECT_EQ(FieldSchema::decode(R"({"fields": []})"), FieldSchema());
}

TEST_F(FieldSchemaTest, TheNearestSchemaIsTheFolderOwnThenAnAncestors)
{
    writeSchema("", R"({"fields": [{"id": "top", "name": "Top"}]})");
    writeSchema("a", R"({"fields": [{"id": "own", "name": "Own"}]})");
    writeSchema("a/bad", "{ not json");
    writeSchema("a/noid", R"({"fields": [{"name": "x"}]})");
    writeSchema("b", R"({"fields": []})");
    temp.folder("a/bad/deeper");
    temp.folder("b/below");

    // No expected field means that nearest() finds nothing, and the holder is then unused. A
    // holder of "." stands for the temporary folder itself.
    struct Case {
        QString folder;
        std::optional<QString> field;
        QString holder;
    };
    const QList<Case> cases{
        {"a", "own", "a"},
        {"a/bad/deeper", "own", "a"},   // a sidecar that does not decode is passed over
        {"a/noid", "own", "a"},
        {"a/bad/../noid/.", "own", "a"},
        {"b", std::nullopt, ""},         // an empty schema blocks the one above
        {"b/below", std::nullopt, ""},
        {"c-missing", "top", "."},
    };
    for (const Case& c : cases) {
        // The URL returned must be that of the folder holding the sidecar, not of the folder asked
        // about. A folder that does not exist can be asked about too: "c-missing" still gets the
        // schema of its parent.
        const auto found = FieldSchema::nearest(fileURL(temp / c.folder), 12);
        // Has to stop the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(found.has_value(), c.field.has_value()) << c.folder.toStdString();
        if (!found)
            continue;
        EXPECT_EQ(found->first.fields.value(0).id, *c.field) << c.folder.toStdString();
        EXPECT_EQ(found->second, fileURL(c.holder == "." ? temp.path() : temp / c.holder));
    }
    // With no levels allowed, even the folder's own sidecar is not read.
    EXPECT_EQ(FieldSchema::nearest(fileURL(temp / "a"), 0), std::nullopt);
}

TEST_F(FieldSchemaTest, APipeOrADeviceAtTheSidecarsNameIsPassedOverWithoutWaiting)
{
    writeSchema("", R"({"fields": [{"id": "top", "name": "Top"}]})");
    temp.folder("pipe");
    // A plain blocking open of a pipe for reading waits until something opens it for writing,
    // which nothing here does.
    ASSERT_EQ(::mkfifo(nativePath(temp / (QStringLiteral("pipe/") + FieldSchema::kFileName)).constData(), 0600), 0);
    temp.folder("zero");
    // Reading this device never reaches an end, so a read to the end of the file would grow
    // without limit.
    ASSERT_TRUE(QFile::link("/dev/zero", temp / (QStringLiteral("zero/") + FieldSchema::kFileName)));
    for (const char* folder : {"pipe", "zero"}) {
        // The lookup runs in a child with a limit of 20 seconds, so a read that waits fails this
        // test instead of hanging the whole run.
        const std::optional<QByteArray> found = test::runInChild(
            [&] {
                // The child's answer comes back as bytes. "none" marks a lookup that finished
                // without a schema, which differs from a child that gave no answer.
                const auto nearest = FieldSchema::nearest(fileURL(temp / folder), 12);
                return nearest ? nearest->first.fields.value(0).id.toUtf8() : QByteArray("none");
            },
            {.time = std::chrono::seconds(20)});
        ASSERT_TRUE(found) << folder << ": the read waited or ran out of memory";
        EXPECT_EQ(*found, "top") << folder;
    }
}

TEST_F(FieldSchemaTest, TwelveLevelsAreExaminedAndNoMore)
{
    writeSchema("s", R"({"fields": [{"id": "f", "name": "F"}]})");
    // The folder asked about counts as the first level. With eleven "/d" below "s", the holder is
    // the twelfth and just within reach; one folder deeper it would be the thirteenth.
    QString eleven = "s";
    for (int level = 0; level < 11; ++level)
        eleven += "/d";
    temp.folder(eleven + "/d");
    EXPECT_TRUE(FieldSchema::nearest(fileURL(temp / eleven), 12));
    EXPECT_EQ(FieldSchema::nearest(fileURL(temp / (eleven + "/d")), 12), std::nullopt);
    // Two levels cover "s/d/d" and "s/d"; the third is "s" itself, where the sidecar lies.
    EXPECT_EQ(FieldSchema::nearest(fileURL(temp / "s/d/d"), 2), std::nullopt);
    EXPECT_TRUE(FieldSchema::nearest(fileURL(temp / "s/d/d"), 3));
}

TEST_F(FieldSchemaTest, AWrittenListReadsBackWholeInSortedPrettyJson)
{
    const QUrl folder = fileURL(temp.folder("Job"));
    FieldDefinition state;
    state.id = "4f1a2b3c";
    state.name = "State";
    state.kind = Kind::choice;
    state.choices = {{"Draft", 2}, {"Final", 5}};
    state.width = 96.5;
    FieldDefinition client;
    client.id = "9e8d7c6b";
    client.name = "Client";
    FieldSchema::write({state, client}, folder);
    EXPECT_EQ(FieldSchema::own(folder), (FieldSchema{{state, client}}));
    // The file name is spelled out here, so a change of the stored name, which would orphan
    // existing sidecars, shows up as a failure.
    QFile written(temp / "Job/.velloran2-fields.json");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray json = written.readAll();
    EXPECT_TRUE(json.contains('\n'));
    // Keys come out alphabetically, so "choices" stands before "id" although the fields are set in
    // another order.
    EXPECT_LT(json.indexOf("\"choices\""), json.indexOf("\"id\""));
    EXPECT_LT(json.indexOf("\"kind\""), json.indexOf("\"width\""));
}

TEST_F(FieldSchemaTest, AnEmptyListRemovesTheSidecarAndAMissingOneIsNoFault)
{
    const QUrl folder = fileURL(temp.folder("Job"));
    FieldDefinition client;
    client.id = "9e8d7c6b";
    client.name = "Client";
    FieldSchema::write({client}, folder);
    FieldSchema::write({}, folder);
    EXPECT_FALSE(QFileInfo::exists(temp / "Job/.velloran2-fields.json"));
    EXPECT_NO_THROW(FieldSchema::write({}, folder));
    // A folder without a sidecar owns an empty list. Only a sidecar that is there but cannot be
    // read gives nullopt, as the next test shows.
    EXPECT_EQ(FieldSchema::own(folder), FieldSchema());
}

TEST_F(FieldSchemaTest, AFoldersOwnListThatDoesNotReadIsNone)
{
    writeSchema("Job", "{\"fields\": 3}");
    EXPECT_EQ(FieldSchema::own(fileURL(temp / "Job")), std::nullopt);
    // A named pipe in the sidecar's place is not waited on.
    temp.folder("Pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / "Pipe/.velloran2-fields.json").constData(), 0644), 0);
    EXPECT_EQ(FieldSchema::own(fileURL(temp / "Pipe")), std::nullopt);
}

} // namespace
} // namespace tarnwick
