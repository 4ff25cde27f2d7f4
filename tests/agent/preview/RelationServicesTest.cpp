/*
 * Checks the steps the related-files preview is put together from: turning duplicate groups into
 * pairs and extra copies, splitting pair lists, filtering URLs, walking files and wording the
 * titles. Most tests use literal paths under "/w" and compare plain lists, where order matters as
 * much as content. One test needs a real temporary folder, because its helpers combine what is on
 * disk with what a Simulation has noted.
 */
#include "agent/preview/RelationServices.h"
#include "files/relations/RelationTables.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Relations::Pair;

QUrl at(const char* path)
{
    return fileURL(u"/w/"_s + QString::fromUtf8(path));
}

TEST(RelationServicesTest, NoDuplicateGroupsGiveNothing)
{
    EXPECT_TRUE(duplicatePairs({}).isEmpty());
    EXPECT_TRUE(extraCopies({}).isEmpty());
    EXPECT_EQ(relatedTitle(Relation::duplicates, 0, 0, 0),
              u"Duplicates: 0 extra copies in 0 groups — the originals stay"_s);
}

TEST(RelationServicesTest, AGroupOfThreeLeavesItsFirstFileOutOfTheTargets)
{
    // The first file of each group is the one that stays and becomes the pair's source. Groups of
    // three and two therefore give 2 + 1 = 3 extra copies, in group order.
    const QList<QList<QUrl>> groups{{at("a.jpg"), at("a copy.jpg"), at("a 2.jpg")}, {at("b.jpg"), at("b 2.jpg")}};
    EXPECT_EQ(duplicatePairs(groups), (QList<Pair>{{at("a.jpg"), {at("a copy.jpg"), at("a 2.jpg")}},
                                                    {at("b.jpg"), {at("b 2.jpg")}}}));
    EXPECT_EQ(extraCopies(groups), (QList<QUrl>{at("a copy.jpg"), at("a 2.jpg"), at("b 2.jpg")}));
    // The counts are files found, pairs and inputs. This title uses the first two, so 5 inputs
    // leave no trace in it.
    EXPECT_EQ(relatedTitle(Relation::duplicates, 3, 2, 5),
              u"Duplicates: 3 extra copies in 2 groups — the originals stay"_s);
    EXPECT_EQ(relatedTitle(Relation::duplicates, 1, 1, 2),
              u"Duplicates: 1 extra copy in 1 group — the originals stay"_s);
}

TEST(RelationServicesTest, TitlesCountSourcesPairsAndInputs)
{
    const struct {
        Relation relation;
        qsizetype found, pairs, inputs;
        const char* title;
    } table[] = {
        {Relation::exports, 1, 1, 1, "Find exports of 1 source: 1 found"},
        {Relation::sources, 1, 1, 2, "Find sources of 2 files: 1 found"},
        {Relation::missingExports, 2, 5, 5, "Sources without an export: 2 of 5"},
        {Relation::missingSources, 0, 0, 3, "Exports without a source: 0"},
        {Relation::all, 0, 1, 1, "Find files related to 1 item: 0 found"},
        {Relation::all, 3, 2, 2, "Find files related to 2 items: 3 found"},
    };
    for (const auto& row : table)
        EXPECT_EQ(relatedTitle(row.relation, row.found, row.pairs, row.inputs), QString::fromUtf8(row.title))
            << row.title;
}

TEST(RelationServicesTest, PairListsKeepTheirOrder)
{
    const QList<Pair> pairs{{at("a.psd"), {at("a.png"), at("a.jpg")}}, {at("b.psd"), {}}, {at("c.psd"), {at("c.png")}}};
    // The middle pair has no exports, so it lands in the second list alone and adds nothing to the
    // members, but it still counts among the leads.
    EXPECT_EQ(pairsWithExports(pairs), (QList<Pair>{pairs[0], pairs[2]}));
    EXPECT_EQ(pairsWithoutExports(pairs), QList<Pair>{pairs[1]});
    EXPECT_EQ(leadURLs(pairs), (QList<QUrl>{at("a.psd"), at("b.psd"), at("c.psd")}));
    EXPECT_EQ(memberURLs(pairs), (QList<QUrl>{at("a.png"), at("a.jpg"), at("c.png")}));
}

TEST(RelationServicesTest, UrlsNotInKeepRepeatsAndDropInputs)
{
    const QList<QUrl> candidates{at("x.png"), at("in.psd"), at("x.png"), at("found.png"), at("y.png")};
    // found.png is dropped through the second argument and in.psd through the third. The repeated
    // x.png stays twice, so callers that need each file once must remove repeats themselves.
    EXPECT_EQ(urlsNotIn(candidates, {at("found.png")}, {at("in.psd")}),
              (QList<QUrl>{at("x.png"), at("x.png"), at("y.png")}));
    EXPECT_EQ(urlsNotIn(candidates, QSet<QUrl>{at("x.png"), at("y.png")}),
              (QList<QUrl>{at("in.psd"), at("found.png")}));
    // Exact URL equality: a "." component makes another URL.
    EXPECT_EQ(urlsNotIn({at("./x.png")}, {at("x.png")}, {}), QList<QUrl>{at("./x.png")});
}

TEST(RelationServicesTest, DroppingFoldersKeepsWhatIsNowhereButExistingFilesDropsIt)
{
    test::TempFolder temp;
    const QUrl file = fileURL(temp.file(u"a.psd"_s));
    const QUrl folder = fileURL(temp.folder(u"Sub"_s));
    const QUrl nowhere = fileURL(temp / u"ghost.png"_s);
    // This folder exists in the simulation and not on disk, while ghost.png exists in neither.
    const QUrl planned = withDirectoryFlag(fileURL(temp / u"New"_s), true);
    Simulation simulation;
    simulation.noteCreated(planned);
    const QList<QUrl> urls{file, folder, nowhere, planned};
    // Dropping folders removes what is known to be one, on disk or planned, so an unknown path
    // passes. Asking for existing files demands proof instead, and the same path fails.
    EXPECT_EQ(droppingFolders(simulation, urls), (QList<QUrl>{file, nowhere}));
    EXPECT_EQ(existingFiles(simulation, urls), QList<QUrl>{file});
    // Without a folder to walk the answer is no list at all, which callers can tell from a folder
    // with no files in it.
    EXPECT_EQ(filesUnder(simulation, std::nullopt), std::nullopt);
    EXPECT_EQ(filesUnder(simulation, fileURL(temp.path())), QList<QUrl>{file});
}

TEST(RelationServicesTest, WorkingFilesAndExportsAreToldByTheirLastExtension)
{
    // "poster.psd.zip" is neither kind because ".zip" decides, and "Poster.PSD" shows that letter
    // case is ignored. "clip.mov" and "drawing.clip" differ because the stem plays no part.
    const struct {
        const char* name;
        bool source, exported;
    } table[] = {
        {"Poster.PSD", true, false}, {"poster.psd.zip", false, false}, {"clip.mov", false, true},
        {"drawing.clip", true, false}, {"README", false, false},      {"logo.pdf", false, true},
        {"logo.eps", false, true},   {"logo.ai", true, false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Relations::isSource(at(row.name)), row.source) << row.name;
        EXPECT_EQ(Relations::isExport(at(row.name)), row.exported) << row.name;
    }
}

} // namespace
} // namespace tarnwick::Agent
