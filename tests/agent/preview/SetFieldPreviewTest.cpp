/*
 * Checks the step that sets a field on files, or only creates it when no value is given. The stage
 * needs a field name and an open folder, then walks up from that folder to the nearest readable
 * field list. That list's folder becomes the destination, and whether the list holds the field
 * decides between setting, creating and refusing. The tests write list files at chosen heights and
 * call the stage alone, the lookup alone, or the whole plan loop, which also drops links.
 */
#include "agent/preview/FieldListLookup.h"
#include "agent/preview/SetFieldPreview.h"
#include "MetadataStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const QByteArray kClientList = R"({"fields": [{"id": "f1", "name": "Status"}, {"id": "f2", "name": "Client"}]})";
const QByteArray kEmptyList = R"({"fields": []})";
// Breaks off in the middle of an object, so it can't be parsed as JSON.
const QByteArray kDamagedList = R"({"fields": [{"id": "f1", "name": )";

class SetFieldPreviewTest : public test::MetadataStageTest {
protected:
    // An empty `value` makes this a step that only creates the field.
    static Step fieldStep(Source source, const QString& field, const QString& value)
    {
        Step step = test::stepOf(Tool::setField, source);
        step.options.field = field;
        step.options.text = value;
        return step;
    }

    // `folder` is relative to the temporary folder. The file name has to be the one the lookup
    // searches for, or the tests would see no list at all.
    void list(const QString& folder, const QByteArray& json) const
    {
        temp.file(folder + u"/.velloran2-fields.json"_s, json);
    }

    // A folder `depth` levels below `top`, made, as the open folder.
    QUrl openDeep(const QString& top, int depth)
    {
        // Depth 2 below “near” gives near/1/2, so `top` itself lies `depth` steps above the open
        // folder.
        QString path = top;
        for (int level = 1; level <= depth; ++level)
            path += u"/%1"_s.arg(level);
        run.simulation.here = folder(path);
        return *run.simulation.here;
    }
};

// The field is asked for before the folder, and either stops the step
// before any list is read.
TEST_F(SetFieldPreviewTest, AFieldAndAnOpenFolderAreNeededFirst)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl earlier = file(u"home/Job/earlier.txt"_s);
    run.previousOutputs = {earlier};
    run.simulation.here.reset();
    // The first row lacks both the field and the folder, which shows that the field is asked for
    // first. The second has the field and gets to the folder question.
    const struct {
        QString field;
        QString problem;
    } table[] = {
        {{}, u"Which field? Say it like “field Client = Kelmar”."_s},
        {u"Client"_s, u"Open a folder first."_s},
    };
    for (const auto& row : table) {
        const auto [preview, handed] = staged(previewSetField, fieldStep(Source::selection, row.field, u"Kelmar"_s), {a});
        EXPECT_EQ(preview.problem, row.problem);
        EXPECT_TRUE(preview.summary.isEmpty());
        EXPECT_FALSE(preview.destination);
        EXPECT_EQ(preview.targets, QList<QUrl>{a});
        // A step that stops here still passes the earlier outputs on, not its own targets.
        EXPECT_EQ(handed.outputs, QList<QUrl>{earlier});
    }
}

// Which list applies and whether it holds the field: letter case aside,
// blanks counting; an empty list hides those above it, a damaged one is
// passed over.
TEST_F(SetFieldPreviewTest, TheNearestListNamesTheDestinationAndTheField)
{
    const QUrl a = file(u"home/Job/Shoot/a.jpg"_s);
    const QUrl b = file(u"home/Job/Shoot/b.jpg"_s);
    const QUrl job = url(u"home/Job"_s);
    const QUrl shoot = url(u"home/Job/Shoot"_s);
    list(u"home/Job"_s, kClientList);
    run.simulation.here = shoot;
    // The list in Job knows Status and Client. “client” finds Client, but the summary keeps the
    // spelling that was typed. “ Client” with its leading blank is another name and would be
    // created. The damaged list in Shoot leaves Job as the destination, whereas the empty one is
    // valid and makes Shoot the destination, so Client counts as new there.
    const struct {
        QString field;
        QByteArray here; // the open folder's own list; none when empty
        QUrl destination;
        QString summary;
    } table[] = {
        {u"client"_s, {}, job, u"Set “client” = “Kelmar” on 2 items (selected)"_s},
        {u"Client"_s, kDamagedList, job, u"Set “Client” = “Kelmar” on 2 items (selected)"_s},
        {u" Client"_s, {}, job, u"Set “ Client” = “Kelmar” on 2 items (selected) — creates the field"_s},
        {u"Budget"_s, {}, job, u"Set “Budget” = “Kelmar” on 2 items (selected) — creates the field"_s},
        {u"Client"_s, kEmptyList, shoot, u"Set “Client” = “Kelmar” on 2 items (selected) — creates the field"_s},
    };
    for (const auto& row : table) {
        if (!row.here.isEmpty())
            list(u"home/Job/Shoot"_s, row.here);
        // Removes the row's own list, because the next row may rely on Shoot having none. Where no
        // list was written the call just fails, and its result is ignored.
        const auto [preview, handed] = staged(previewSetField, fieldStep(Source::selection, row.field, u"Kelmar"_s), {a, b});
        ::unlink(nativePath(temp / u"home/Job/Shoot/.velloran2-fields.json"_s).constData());
        EXPECT_EQ(preview.summary, row.summary);
        EXPECT_EQ(preview.destination, row.destination) << row.summary.toStdString();
        EXPECT_FALSE(preview.problem);
        EXPECT_EQ(preview.targets, (QList<QUrl>{a, b}));
        EXPECT_EQ(handed.outputs, (QList<QUrl>{a, b}));
        EXPECT_FALSE(handed.afterCheck);
    }
}

// The open folder and 11 above it are looked through, not a twelfth.
TEST_F(SetFieldPreviewTest, ListsAreLookedForTwelveFoldersUp)
{
    // Counting the open folder as the first, “near” is the twelfth and last folder looked at.
    const QUrl found = openDeep(u"near"_s, 11);
    list(u"near"_s, kClientList);
    EXPECT_EQ(lookUpFieldList(found, fieldStep(Source::selection, u"Client"_s, {}).options),
              (FieldListLookup{true, url(u"near"_s)}));
    // openDeep() left its folder open in `run`, so the stage starts from the same place as the
    // direct lookup. With no targets it still words a summary, for 0 items.
    const auto [near, nearHanded] = staged(previewSetField, fieldStep(Source::selection, u"Client"_s, u"x"_s), {});
    EXPECT_EQ(near.summary, u"Set “Client” = “x” on 0 items (selected)"_s);

    // One level more makes “far” the thirteenth folder, out of reach.
    const QUrl deep = openDeep(u"far"_s, 12);
    list(u"far"_s, kClientList);
    // When no list is found, the open folder itself is returned as the place for a new one.
    EXPECT_EQ(lookUpFieldList(deep, fieldStep(Source::selection, u"Client"_s, {}).options),
              (FieldListLookup{false, deep}));
    const auto [far, farHanded] = staged(previewSetField, fieldStep(Source::selection, u"Client"_s, u"x"_s), {});
    EXPECT_EQ(far.summary, u"Set “Client” = “x” on 0 items (selected) — creates the field"_s);
    EXPECT_EQ(far.destination, deep);
}

TEST_F(SetFieldPreviewTest, TheRootIsItsOwnListFolder)
{
    // The root has no parent, so the walk upwards must end here. The test looks at the machine's
    // real root and expects no field list in it.
    run.simulation.here = QUrl(u"file:///"_s);
    const auto [preview, handed] = staged(previewSetField, fieldStep(Source::selection, u"Client"_s, u"Kelmar"_s), {});
    EXPECT_EQ(preview.destination, QUrl(u"file:///"_s));
    EXPECT_EQ(preview.summary, u"Set “Client” = “Kelmar” on 0 items (selected) — creates the field"_s);
}

// A step without a value only makes the column: it has no targets and no
// warning, names the list folder, and refuses a column the list has.
TEST_F(SetFieldPreviewTest, CreatingAFieldTakesNoFilesAndRefusesAKnownOne)
{
    const QUrl a = file(u"home/Projects/Shoot/a.jpg"_s);
    run.simulation.here = url(u"home/Projects/Shoot"_s);
    // Puts a warning into the preview before the stage runs; otherwise its absence afterwards
    // would prove nothing.
    const auto warned = [](Preview& opened) { opened.warning = u"All 1 item in “Shoot”."_s; };

    // No list exists yet, so the new column goes to the open folder. The file passed in must
    // disappear from both targets and outputs.
    const auto [fresh, freshHanded] = staged(previewSetField, fieldStep(Source::selection, u"Client"_s, {}), {a}, warned);
    EXPECT_EQ(fresh.summary, u"Create the field “Client” — a new column in “Shoot”"_s);
    EXPECT_FALSE(fresh.problem);
    EXPECT_TRUE(fresh.targets.isEmpty());
    EXPECT_FALSE(fresh.warning);
    EXPECT_EQ(fresh.destination, url(u"home/Projects/Shoot"_s));
    EXPECT_TRUE(freshHanded.outputs.isEmpty());
    EXPECT_FALSE(freshHanded.afterCheck);

    // This list is one level above the open folder, and the destination moves up with it. The
    // refusal comes on top of the summary, which is still written.
    list(u"home/Projects"_s, kClientList);
    const auto [known, knownHanded] = staged(previewSetField, fieldStep(Source::selection, u"CLIENT"_s, {}), {a}, warned);
    EXPECT_EQ(known.problem, u"“CLIENT” is already a column here."_s);
    EXPECT_EQ(known.summary, u"Create the field “CLIENT” — a new column in “Projects”"_s);
    EXPECT_TRUE(known.targets.isEmpty());
    EXPECT_FALSE(known.warning);
    EXPECT_EQ(known.destination, url(u"home/Projects"_s));
}

// Through the loop: two steps setting one new field both create it (the
// lists are read as they are on disk); a link is counted, then dropped; a
// step that only creates the field drops nothing.
TEST_F(SetFieldPreviewTest, PlansReadTheListsOnDiskAndDropLinks)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl linked = link(u"home/Job/a.jpg"_s, u"home/Job/a link.jpg"_s);
    context.selection = {a, linked, b};
    // The first summary counts three items because it is worded before the link is dropped. Its
    // outputs hold two, which the second step then counts as its source. The first step's new
    // field is not on the disk, so the second announces creating it again. The third selects the
    // link too, but takes no files and so reports nothing skipped.
    const QList<Preview> previews = planned({fieldStep(Source::selection, u"Client"_s, u"Kelmar"_s),
                                             fieldStep(Source::previous, u"Client"_s, u"Acme"_s),
                                             fieldStep(Source::selection, u"Budget"_s, {})});
    ASSERT_EQ(previews.size(), 3);
    EXPECT_EQ(previews[0].summary, u"Set “Client” = “Kelmar” on 3 items (selected) — creates the field"_s);
    EXPECT_EQ(previews[0].targets, (QList<QUrl>{a, b}));
    EXPECT_EQ(previews[0].outputs, (QList<QUrl>{a, b}));
    EXPECT_EQ(previews[0].skipped, QStringList{u"1 link"_s + test::kLinksSkipped});
    EXPECT_EQ(previews[1].summary, u"Set “Client” = “Acme” on 2 items — creates the field"_s);
    EXPECT_EQ(previews[2].summary, u"Create the field “Budget” — a new column in “Job”"_s);
    EXPECT_TRUE(previews[2].targets.isEmpty());
    EXPECT_TRUE(previews[2].skipped.isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
