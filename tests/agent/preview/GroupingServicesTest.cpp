/*
 * Checks the helper functions that grouping previews are built from: choosing the items that can
 * be grouped, turning clusters of indices into files, and wording and matching size buckets. Apart
 * from organizableItems, which asks the simulated state what is a folder, they work on names and
 * values alone. Results keep the order of their input.
 */
#include "agent/preview/GroupingServices.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Supplies the temporary folder. Only the first test puts anything in it; the others use made-up
// paths.
class GroupingServicesTest : public test::TempFolderTest {};

// Folders are told apart by the simulated state, package documents by name.
TEST_F(GroupingServicesTest, OrganizableItemsAreFilesAndPackageDocuments)
{
    const QUrl plain = fileURL(temp.folder(u"Job/Plain"_s));
    const QUrl album = fileURL(temp.folder(u"Job/Album.photoslibrary"_s));
    const QUrl song = fileURL(temp.folder(u"Job/Song.LOGICX"_s));
    const QUrl odd = fileURL(temp.folder(u"Job/Odd.v2"_s));
    const QUrl photo = fileURL(temp.file(u"Job/photo.jpg"_s));
    const QUrl missing = fileURL(temp / u"Job/later.mov"_s);
    // The directory flag on the URL is what marks a planned item as a folder, as there is nothing
    // on disk to ask.
    const QUrl plannedFolder = withDirectoryFlag(fileURL(temp / u"Job/Made"_s), true);
    const QUrl plannedPackage = withDirectoryFlag(fileURL(temp / u"Job/Made.rtfd"_s), true);
    Simulation simulation;
    simulation.addCreated({plannedFolder, plannedPackage});

    // A folder passes only with the extension of a package document, in any letter case:
    // "Song.LOGICX" is in, while "Odd.v2" is out although it has an extension. "later.mov" is
    // neither on disk nor planned and passes as a file.
    EXPECT_EQ(organizableItems(simulation, {plain, album, photo, song, odd, missing, plannedFolder, plannedPackage}),
              (QList<QUrl>{album, photo, song, missing, plannedPackage}));
    EXPECT_TRUE(organizableItems(simulation, {}).isEmpty());
}

TEST_F(GroupingServicesTest, DescribablePicturesLeaveOutEveryPDF)
{
    // Nothing exists under this path, so extensions alone decide. PDFs are left out in either
    // letter case, while other drawing formats such as "ai" and "svg" stay.
    const auto at = [](const char* name) { return fileURL(u"/nowhere/"_s + QString::fromUtf8(name)); };
    EXPECT_EQ(describablePictures({at("a.jpg"), at("b.PDF"), at("c.txt"), at("d.psd"), at("e.mov"), at("f.ai"),
                                   at("g.svg"), at("h.pdf")}),
              (QList<QUrl>{at("a.jpg"), at("d.psd"), at("e.mov"), at("f.ai"), at("g.svg")}));
}

TEST_F(GroupingServicesTest, OnlyClustersOfTwoOrMoreFormGroups)
{
    // The numbers are positions in a list of files. The cluster {4} has a single member and is
    // dropped; the other two keep their order.
    const QList<QList<int>> clusters{{4}, {0, 2, 5}, {1, 3}};
    EXPECT_EQ(multiFileClusters(clusters), (QList<QList<int>>{{0, 2, 5}, {1, 3}}));
    const QList<QUrl> pictures{fileURL(u"/a"_s), fileURL(u"/b"_s), fileURL(u"/c"_s)};
    // Files follow the order of the indices, not of the list: {2, 0} gives "/c" before "/a". Every
    // index must lie within the list.
    EXPECT_EQ(filesAt({2, 0}, pictures), (QList<QUrl>{fileURL(u"/c"_s), fileURL(u"/a"_s)}));
}

TEST_F(GroupingServicesTest, NamesInUseCompareIgnoringCase)
{
    EXPECT_FALSE(nameInUse(u"Group 2"_s, {}));
    // Maps a file to the name given to it. The names are what is searched, not the file paths.
    const QHash<QUrl, QString> given{{fileURL(u"/a.jpg"_s), u"Group 2"_s}};
    EXPECT_TRUE(nameInUse(u"group 2"_s, given));
    EXPECT_FALSE(nameInUse(u"Group 3"_s, given));
}

TEST_F(GroupingServicesTest, BucketLabelsWordTheirBounds)
{
    // An absent bound leaves that side open. Units are decimal, so 1'000'000 bytes read as 1 MB. A
    // unit shared by both bounds is written once, as in "1–10 MB"; with different units each bound
    // carries its own, as in "500 KB–2 MB".
    const QList<SizeBucket> buckets{
        {u"Small"_s, std::nullopt, 1'000'000}, {u"Medium"_s, 1'000'000, 10'000'000},
        {u"Large"_s, 10'000'000, std::nullopt}, {u"Mixed"_s, 500'000, 2'000'000},
        {u"Any"_s, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(sizeBucketLabels(buckets), (QStringList{u"“Small” up to 1 MB"_s, u"“Medium” 1–10 MB"_s,
                                                      u"“Large” over 10 MB"_s, u"“Mixed” 500 KB–2 MB"_s,
                                                      u"“Any” "_s}));
    EXPECT_EQ(quotedNames(buckets.first(2)), (QStringList{u"“Small”"_s, u"“Medium”"_s}));
}

// A bucket is filled when a group's folder bears its name as made safe.
TEST_F(GroupingServicesTest, UnfilledBucketsAreThoseNoGroupFolderNames)
{
    // "../x" becomes "-x" when made safe for use as a folder name, so the group folder "-x" fills
    // it. "..." matches none of the three folders and stays unfilled, as does "Medium".
    const QList<SizeBucket> buckets{{u"Small"_s, std::nullopt, 1'000'000},
                                    {u"Medium"_s, 1'000'000, 10'000'000},
                                    {u"Large"_s, 10'000'000, std::nullopt},
                                    {u"../x"_s, std::nullopt, std::nullopt},
                                    {u"..."_s, std::nullopt, std::nullopt}};
    const QList<Group> groups{{fileURL(u"/Out/small/"_s), {}, false},
                              {fileURL(u"/Out/LARGE/"_s), {}, true},
                              {fileURL(u"/Out/-x/"_s), {}, false}};
    // Lowercased because unfilledBuckets looks names up in a set: "LARGE" has to be found for the
    // bucket "Large".
    const QStringList names = lowercasedFolderNames(groups);
    EXPECT_EQ(names, (QStringList{u"small"_s, u"large"_s, u"-x"_s}));
    const QList<SizeBucket> unfilled = unfilledBuckets(buckets, QSet<QString>(names.begin(), names.end()));
    EXPECT_EQ(unfilled, (QList<SizeBucket>{buckets[1], buckets[4]}));
}

} // namespace
} // namespace tarnwick::Agent
