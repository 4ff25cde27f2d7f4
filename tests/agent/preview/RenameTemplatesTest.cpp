/*
 * Checks how one name template turns a list of files and folders into planned new names, and when
 * planning stops with a problem instead. The tests put real items in a temporary folder and plan
 * against a Simulation, which answers from the disk unless a step noted in it says otherwise.
 * Descriptions travel separately, in a map keyed by item, and supply the text for `{content}`.
 * Most tests go through planned(), which also compares the folder tree before and after, so a
 * planner that touched the disk would fail in them.
 */
#include "agent/preview/RenameTemplates.h"
#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const QString kEmpty = u"The new name is empty."_s;

class RenameTemplatesTest : public test::TempFolderTest {
protected:
    // Creates the files under Photos as well as naming them. The URLs keep the order of `names`,
    // and that order decides which item gets which number.
    QList<QUrl> files(const QStringList& names) const
    {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(fileURL(temp.file(u"Photos/"_s + name)));
        return urls;
    }
    // The planned renames' new names, and the problem; the tree unchanged.
    std::pair<QStringList, std::optional<QString>> planned(const QList<QUrl>& items, const QString& nameTemplate,
                                                          const Descriptions& descriptions = {})
    {
        const QStringList before = test::tree(temp.path());
        const PlannedRenames result = plannedRenames(items, nameTemplate, simulation, descriptions);
        EXPECT_EQ(test::tree(temp.path()), before);
        QStringList names;
        for (qsizetype i = 0; i < result.renames.size(); ++i)
            names.append(result.renames[i].to);
        return {names, result.problem};
    }
    // Pairs items and texts by index, so `texts` needs an entry for each item. An empty text
    // leaves its item out of the map, which is how a test says that an item has no description.
    Descriptions described(const QList<QUrl>& items, const QStringList& texts) const
    {
        Descriptions descriptions;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (!texts[i].isEmpty())
                descriptions.insert(Simulation::key(items[i]), texts[i]);
        return descriptions;
    }

    // Googletest builds a new fixture for each test, so what one test notes here can't reach
    // another. Within a test the notes add up from call to call.
    Simulation simulation;
};

TEST_F(RenameTemplatesTest, TemplatesGiveNumberedNamesThatKeepEachExtension)
{
    // Several items get a number appended when the template has no placeholder; a single item gets
    // none, and its `{n}` vanishes with the blank before it but not with a hyphen. Without a
    // description `{content}` falls back to the old stem. A typed extension is dropped only if it
    // is the item's own, letter case aside: “notes.txt” on a.md gives “notes.txt.md”. An unchanged
    // name, even one that differs only in how its accents are composed, is left out without a
    // problem, while a change of letter case alone is a rename.
    const struct {
        QStringList items;
        QString nameTemplate;
        QStringList names;
    } table[] = {
        {{u"a.jpg"_s, u"b.jpg"_s, u"c.JPG"_s}, u"Holiday"_s, {u"Holiday 01.jpg"_s, u"Holiday 02.jpg"_s, u"Holiday 03.JPG"_s}},
        {{u"a.jpg"_s}, u"Holiday {n}"_s, {u"Holiday.jpg"_s}},
        {{u"a.jpg"_s}, u"Holiday-{N}"_s, {u"Holiday-.jpg"_s}},
        {{u"IMG_1.heic"_s}, u"{NAME} final"_s, {u"IMG_1 final.heic"_s}},
        {{u"IMG_2.heic"_s}, u"{Name}_{Content}"_s, {u"IMG_2_IMG_2.heic"_s}},
        {{u"a.jpg"_s, u"b.png"_s}, u"{name}"_s, {}},
        {{u"a.jpg"_s, u"b.png"_s}, u"{content}"_s, {}},
        {{u"x.pdf"_s}, u"report.PDF"_s, {u"report.PDF"_s}},
        {{u"a.md"_s}, u"notes.txt"_s, {u"notes.txt.md"_s}},
        {{u"a.jpg"_s, u"b.jpg"_s}, u"{nAme}"_s, {u"{nAme} 01.jpg"_s, u"{nAme} 02.jpg"_s}},
        {{u"photo.jpg"_s}, u"Photo"_s, {u"Photo.jpg"_s}},
        {{u"\u00e9t\u00e9.jpg"_s}, u"e\u0301te\u0301"_s, {}},
        {{u"a.jpg"_s}, u"  “Trip:Day/1”. "_s, {u"Trip-Day-1.jpg"_s}},
    };
    // The files of all rows pile up in one Photos folder. A new row must not expect a name that an
    // earlier row's file already has, or its plan ends with a problem.
    for (const auto& row : table) {
        const auto [names, problem] = planned(files(row.items), row.nameTemplate);
        EXPECT_EQ(names, row.names) << row.nameTemplate.toStdString();
        EXPECT_EQ(problem, std::nullopt) << row.nameTemplate.toStdString();
    }
}

TEST_F(RenameTemplatesTest, NumbersArePaddedToTheCountsWidthButAtLeastTwoDigits)
{
    // 9 needs one digit but gets the minimum of two, and 150 needs three, so the first number is
    // 01 or 001.
    for (const int count : {9, 150}) {
        QStringList items;
        // The count is part of each file name, so the second round doesn't reuse the files of the
        // first.
        for (int i = 0; i < count; ++i)
            items.append(u"f%1 %2.jpg"_s.arg(count).arg(i));
        const auto [names, problem] = planned(files(items), u"Trip {n}"_s);
        // An assertion that stops the test, because first() and last() must not be called on an
        // empty list.
        ASSERT_EQ(names.size(), count);
        EXPECT_EQ(names.first(), count == 9 ? u"Trip 01.jpg"_s : u"Trip 001.jpg"_s);
        EXPECT_EQ(names.last(), count == 9 ? u"Trip 09.jpg"_s : u"Trip 150.jpg"_s);
    }
}

// A plain folder's whole name is its stem and it gets no extension; a
// package is named like a file.
TEST_F(RenameTemplatesTest, FoldersKeepTheirDotsAndPackagesTheirExtension)
{
    const QUrl season = fileURL(temp.folder(u"Photos/Season 2.5"_s));
    // If “.5” were taken for an extension, the result would be “Season 2 old.5”.
    EXPECT_EQ(planned({season}, u"{name} old"_s).first, QStringList{u"Season 2.5 old"_s});
    const QUrl demo = fileURL(temp.folder(u"Photos/Demo.app"_s));
    const QList<QUrl> items{files({u"a.jpg"_s}).first(), demo, season};
    // One count runs through files, packages and folders alike, in the order of the list.
    EXPECT_EQ(planned(items, u"Old {n}"_s).first, (QStringList{u"Old 01.jpg"_s, u"Old 02.app"_s, u"Old 03"_s}));
}

TEST_F(RenameTemplatesTest, ATakenNameEndsThePlanWithTheRenamesBeforeIt)
{
    // This file is only on the disk and not noted in the simulation, which shows that the disk
    // counts where no step has spoken.
    temp.file(u"Photos/b.jpg"_s);
    const auto [none, taken] = planned(files({u"a.jpg"_s}), u"b"_s);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(taken, u"“b.jpg” is already taken in “Photos”."_s);

    // Two items of one folder given one name, letter case aside: the
    // first stays planned; another folder may hold the same name.
    const QList<QUrl> items{fileURL(temp.file(u"Photos/ab.jpg"_s)), fileURL(temp.file(u"Other/ab.jpg"_s)),
                            fileURL(temp.file(u"Photos/AB.JPG"_s))};
    // The three items get no number, since a template with `{name}` is not numbered by itself. The
    // third becomes “AB é.JPG”, which clashes with the first item's “ab é.jpg” although neither
    // new name exists on the disk.
    const PlannedRenames result = plannedRenames(items, u"{name} é"_s, simulation, {});
    EXPECT_EQ(result.renames, (QList<Rename>{{items[0], u"ab é.jpg"_s}, {items[1], u"ab é.jpg"_s}}));
    EXPECT_EQ(result.problem, u"“AB é.JPG” is already taken in “Photos”."_s);
}

// Earlier steps decide, not the disk: a name they free is free, one they
// create is taken.
TEST_F(RenameTemplatesTest, TheSimulatedStateDecidesWhatIsTaken)
{
    const QList<QUrl> items = files({u"a.jpg"_s});
    temp.file(u"Photos/b.jpg"_s);
    // b.jpg stays on the disk throughout; only this note frees its name.
    simulation.noteGone(fileURL(temp / u"Photos/b.jpg"_s));
    EXPECT_EQ(planned(items, u"b"_s), std::pair(QStringList{u"b.jpg"_s}, std::optional<QString>()));
    // `temp /` gives a path without making a file, so c.jpg exists in the simulation alone.
    simulation.noteCreated(fileURL(temp / u"Photos/c.jpg"_s));
    EXPECT_EQ(planned(items, u"c"_s).second, u"“c.jpg” is already taken in “Photos”."_s);
}

TEST_F(RenameTemplatesTest, ContentNamesAreNumberedPastTheDiskAndEachOther)
{
    const QList<QUrl> cats = files({u"1.jpg"_s, u"2.jpg"_s});
    // “cat” clashes with “Cat” because letter case doesn't count, yet the numbered name keeps the
    // case of its own description.
    EXPECT_EQ(planned(cats, u"{content}"_s, described(cats, {u"Cat"_s, u"cat"_s})).first,
              (QStringList{u"Cat.jpg"_s, u"cat 2.jpg"_s}));

    temp.file(u"Photos/Beach 2.jpg"_s);
    const QList<QUrl> beaches = files({u"b1.jpg"_s, u"b2.jpg"_s, u"b3.jpg"_s});
    // A clash that ends the plan for a fixed template is numbered away here. The first Beach is
    // free, the second finds 2 taken on the disk and gets 3, and the third gets 4.
    EXPECT_EQ(planned(beaches, u"{content}"_s, described(beaches, {u"Beach"_s, u"Beach"_s, u"Beach"_s})),
              std::pair(QStringList{u"Beach.jpg"_s, u"Beach 3.jpg"_s, u"Beach 4.jpg"_s}, std::optional<QString>()));

    const QList<QUrl> slash = files({u"p.png"_s, u"q.png"_s});
    // q.png has no description, so it would keep its old stem and drops out of the plan. The slash
    // can't be part of a file name and turns into a hyphen.
    EXPECT_EQ(planned(slash, u"{content}"_s, described(slash, {u"cats/dogs"_s, QString()})).first,
              QStringList{u"cats-dogs.png"_s});
}

TEST_F(RenameTemplatesTest, NamesThatComeOutEmptyAreAProblem)
{
    const QList<QUrl> one = files({u"a.jpg"_s});
    EXPECT_EQ(planned(one, u"   \t "_s), std::pair(QStringList{}, std::optional(kEmpty)));
    // A single item gets no number, so nothing is left of this template once the blanks are
    // trimmed.
    EXPECT_EQ(planned(one, u" {n} "_s), std::pair(QStringList{}, std::optional(kEmpty)));
    EXPECT_EQ(planned(one, u"{N}"_s), std::pair(QStringList{}, std::optional(kEmpty)));
}

TEST_F(RenameTemplatesTest, DescriptionFiltersKeepTheItemsOrder)
{
    const QList<QUrl> items = files({u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s});
    const Descriptions descriptions = described(items, {u"A"_s, QString(), u"C"_s});
    // The empty text gave b.jpg no entry in the map, so it falls to the other filter.
    EXPECT_EQ(withDescription(items, descriptions), (QList<QUrl>{items[0], items[2]}));
    EXPECT_EQ(withoutDescription(items, descriptions), QList<QUrl>{items[1]});
    EXPECT_EQ(withoutDescription(items, {}), items);
}

} // namespace
} // namespace tarnwick::Agent
