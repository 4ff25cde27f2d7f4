/*
 * Pins down how video files in a folder are paired with the rows of a spec sheet. candidates()
 * turns a folder into a list of URLs, match() takes the sheet's rows and such a list, and its
 * Matching holds one RowResult per row plus the extras, the files no row took. A row without a
 * file and an extra can point at each other as near misses. The last test builds a RowResult by
 * hand to show how a Preflight report feeds status() and problems(). The matching tests create
 * real files in the fixture's temporary folder, and their list order matters because earlier
 * entries win.
 */
#include "checks/specs/RowMatching.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SpecCheck;
using namespace Qt::StringLiterals;

namespace {

class RowMatchingTest : public test::TempFolderTest {
protected:
    // Creates the files and returns their URLs in the order of `names`, not sorted. Tests that
    // hand the list straight to match() use that order to say which file comes first.
    QList<QUrl> files(const QStringList& names)
    {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(fileURL(temp.file(name)));
        return urls;
    }

    // The paths of `urls` below the temporary folder.
    QStringList relative(const QList<QUrl>& urls)
    {
        QStringList paths;
        // The extra 1 drops the separator after the folder's path, so sub/deep.mov comes out
        // without a leading slash.
        for (const QUrl& url : urls)
            paths.append(localPath(url).mid(temp.path().size() + 1));
        return paths;
    }
};

SpecSheet::Row row(const QString& name, const QStringList& vendors = {})
{
    SpecSheet::Row made;
    made.name = name;
    made.vendors = vendors;
    return made;
}

QList<SpecSheet::Row> rows(const QStringList& names)
{
    QList<SpecSheet::Row> made;
    for (const QString& name : names)
        made.append(row(name));
    return made;
}

// A dash stands for a row without a file, so that present and missing files fit into one string
// list for comparison.
QString fileName(const std::optional<QUrl>& url)
{
    return url ? displayName(*url) : u"-"_s;
}

} // namespace

TEST_F(RowMatchingTest, OnlyVisibleVideosOutsidePackagesAreCandidatesSortedByPath)
{
    // Each name stands for one case: an upper-case extension, still and animated images, audio,
    // text, no extension, dot files, and files inside a subfolder, a dot folder and a bundle.
    files({u"b.mp4"_s, u"a.MOV"_s, u"clip.mxf"_s, u"Anim.gif"_s, u"photo.heic"_s, u"still.png"_s, u"voice.wav"_s,
           u"song.mp3"_s, u"notes.txt"_s, u"noextension"_s, u".hidden.mp4"_s, u"listed.mp4"_s, u"sub/deep.mov"_s,
           u"sub/sub2/deeper.mp4"_s, u".secret/inside.mp4"_s, u"Project.bundle/inside.mov"_s, u"sub/.also.mp4"_s});
    // listed.mp4 has an ordinary name and is left out only because this list in the folder names
    // it.
    temp.file(u".hidden"_s, "listed.mp4\n");
    // A folder stays out even when its name ends like a video's.
    temp.folder(u"folder.mp4"_s);
    // The link points to a video that is itself a candidate, so a followed link would show up as a
    // second entry. The assertion stops the test if the link can't be made, since the expectations
    // would then prove nothing about links.
    ASSERT_TRUE(QFile::link(temp / u"b.mp4"_s, temp / u"link.mp4"_s));
    const QUrl folder = fileURL(temp.path());

    // b.mp4 was created before a.MOV, so this order comes from sorting.
    EXPECT_EQ(relative(candidates(folder, false)), QStringList({u"a.MOV"_s, u"b.mp4"_s, u"clip.mxf"_s}));
    EXPECT_EQ(relative(candidates(folder, true)),
              QStringList({u"a.MOV"_s, u"b.mp4"_s, u"clip.mxf"_s, u"sub/deep.mov"_s, u"sub/sub2/deeper.mp4"_s}));
}

TEST_F(RowMatchingTest, AFolderThatCannotBeReadHasNoCandidates)
{
    EXPECT_TRUE(candidates(fileURL(temp / u"gone"_s), true).isEmpty());
    // The path exists here but is a file, and it gives an empty list just as a missing folder
    // does.
    EXPECT_TRUE(candidates(fileURL(temp.file(u"file.mp4"_s)), false).isEmpty());
}

TEST_F(RowMatchingTest, AnEmptyFolderLeavesEveryRowMissing)
{
    const Matching matching = match(rows({u"A"_s, u"B"_s}), candidates(fileURL(temp.path()), false));
    // Asserted first, because a loop over an empty list would pass without checking a row.
    ASSERT_EQ(matching.rows.size(), 2);
    for (const RowResult& result : matching.rows) {
        EXPECT_FALSE(result.file);
        EXPECT_FALSE(result.nearMiss);
        EXPECT_EQ(result.status(), Preflight::Status::fail);
        EXPECT_EQ(result.problems(), QStringList({u"missing"_s}));
    }
    EXPECT_TRUE(matching.extras.isEmpty());
}

TEST_F(RowMatchingTest, RowsTakeTheFirstFileWhoseStemFoldsLikeTheirName)
{
    // The two Brand_Spot_15s files differ only in case and extension, so both fit the first row
    // and the earlier one, the .mov, is taken.
    const QList<QUrl> found = files({u"Brand_Spot_15s.mov"_s, u"brand_spot_15s.mp4"_s, u"Café_30s.mov"_s,
                                     u"Cafe-30s.mov"_s, u"x.mp4"_s});
    // CAFE_30S finds Café_30s.mov because case and accents fold away. The padded x and the capital
    // X both get x.mp4: spaces around a name don't count, and one file may serve several rows.
    const Matching matching =
        match(rows({u"Brand_Spot_15s"_s, u"CAFE_30S"_s, u"  x  "_s, u"X"_s, u"y"_s}), found);
    QStringList got;
    for (const RowResult& result : matching.rows)
        got.append(fileName(result.file));
    EXPECT_EQ(got, QStringList({u"Brand_Spot_15s.mov"_s, u"Café_30s.mov"_s, u"x.mp4"_s, u"x.mp4"_s, u"-"_s}));
    QStringList extras;
    for (const Extra& extra : matching.extras)
        extras.append(fileName(extra.url) + u" "_s + (extra.nearMiss ? extra.nearMiss->row : u"-"_s));
    // Only the row y still lacks a file, and neither extra is near it.
    EXPECT_EQ(extras, QStringList({u"brand_spot_15s.mp4 -"_s, u"Cafe-30s.mov -"_s}));
    // A file without a report gives info, neither pass nor fail.
    EXPECT_EQ(matching.rows.at(1).status(), Preflight::Status::info);
    EXPECT_TRUE(matching.rows.at(1).problems().isEmpty());
}

TEST_F(RowMatchingTest, AFileNotTakenNearlyMatchesAMissingRow)
{
    // Hyphen and underscore don't fold together, so this is no match, only a near miss.
    const QList<QUrl> found = files({u"Cafe-30s.mov"_s});
    const Matching matching = match(rows({u"CAFE_30S"_s}), found);
    ASSERT_EQ(matching.extras.size(), 1);
    ASSERT_TRUE(matching.extras.first().nearMiss);
    EXPECT_EQ(matching.extras.first().nearMiss->row, u"CAFE_30S"_s);
    const RowResult& missing = matching.rows.first();
    ASSERT_TRUE(missing.nearMiss);
    EXPECT_EQ(missing.nearMiss->url, found.first());
    // The words are the same and only the separator differs, so the message ends at the question
    // mark with no list of differences.
    EXPECT_EQ(missing.problems(), QStringList({u"missing — Cafe-30s.mov: did you mean “CAFE_30S”?"_s}));
}

TEST_F(RowMatchingTest, TheRowWithFewerDifferencesOrElseTheEarlierRowTakesTheNearMiss)
{
    // Spot_A_B_C differs from the first row in two tokens and from the
    // second in one; Spot_Q_R_S from the third and the fourth in one each.
    const QList<QUrl> found = files({u"Spot_A_B_C.mov"_s, u"Spot_Q_R_S.mov"_s});
    // For Spot_A_B_C the later row wins, one difference against two. For Spot_Q_R_S the third and
    // fourth rows tie at one, so the earlier is chosen and the fourth stays without a near miss.
    const Matching matching =
        match(rows({u"Spot_A_X_Y"_s, u"Spot_A_B_Z"_s, u"Spot_Q_R_T"_s, u"Spot_Q_R_U"_s}), found);
    ASSERT_EQ(matching.extras.size(), 2);
    EXPECT_EQ(matching.extras.at(0).nearMiss->row, u"Spot_A_B_Z"_s);
    EXPECT_EQ(matching.extras.at(1).nearMiss->row, u"Spot_Q_R_T"_s);
    EXPECT_FALSE(matching.rows.at(0).nearMiss);
    EXPECT_EQ(matching.rows.at(1).nearMiss->url, found.at(0));
    EXPECT_EQ(matching.rows.at(2).nearMiss->url, found.at(1));
    EXPECT_FALSE(matching.rows.at(3).nearMiss);
}

TEST_F(RowMatchingTest, TwoFilesNearOneRowLeaveItTheFirstAndBothCarryTheirNearMiss)
{
    // Each file is one token away from the row, the first in its size and the second in its
    // length, so the list order decides which one the row shows.
    const QList<QUrl> found = files({u"Spot_1080x1920_30s.mp4"_s, u"Spot_1920x1080_15s.mp4"_s});
    const Matching matching = match(rows({u"Spot_1920x1080_30s"_s}), found);
    ASSERT_EQ(matching.extras.size(), 2);
    for (const Extra& extra : matching.extras)
        EXPECT_EQ(extra.nearMiss->row, u"Spot_1920x1080_30s"_s);
    const RowResult& missing = matching.rows.first();
    EXPECT_EQ(missing.nearMiss->url, found.at(0));
    // The arrow runs from what the file has to what the row asks for.
    EXPECT_EQ(missing.problems(),
              QStringList({u"missing — Spot_1080x1920_30s.mp4: did you mean “Spot_1920x1080_30s”? Differs: size "
                           u"“1080x1920” → “1920x1080”"_s}));
}

TEST_F(RowMatchingTest, VendorWordsOfEveryRowTellVendorDifferences)
{
    const QList<QUrl> found = files({u"Spot_TikTok_15s.mp4"_s, u"Other.mp4"_s});
    // Meta is given as a vendor only by the second row, which has its own file. The difference
    // between the first row and the TikTok file is still labelled vendor, so the words are
    // gathered across the whole sheet.
    QList<SpecSheet::Row> sheet{row(u"Spot_Meta_15s"_s), row(u"Other"_s, {u"Meta Reels"_s})};
    const Matching matching = match(sheet, found);
    ASSERT_EQ(matching.extras.size(), 1);
    ASSERT_TRUE(matching.extras.first().nearMiss);
    // A token holds the row's word first, then the file's, then the kind of difference.
    EXPECT_EQ(matching.extras.first().nearMiss->tokens,
              QList<NearMiss::Token>({{u"meta"_s, u"tiktok"_s, u"vendor"_s}}));
}

TEST_F(RowMatchingTest, AReportDecidesTheStatusAndItsWarningsAndFailuresAreTheProblems)
{
    // An empty report counts as a pass, unlike no report at all, which gives info.
    RowResult result{row(u"A"_s), fileURL(temp.file(u"A.mov"_s)), Preflight::Report{}, std::nullopt};
    EXPECT_EQ(result.status(), Preflight::Status::pass);
    result.report->items = {
        {Preflight::Section::video, u"FPS"_s, u"Frame rate"_s, u"25"_s, Preflight::Status::info, {}, {}, {}},
    };
    EXPECT_EQ(result.status(), Preflight::Status::info);
    EXPECT_TRUE(result.problems().isEmpty());
    result.report->items.append(
        {Preflight::Section::audio, u"LOUD"_s, u"Loudness"_s, u"-14 LUFS"_s, Preflight::Status::warn, {}, {}, {}});
    result.report->items.append(
        {Preflight::Section::file, u"SIZE"_s, u"File size"_s, u"5 GB"_s, Preflight::Status::fail, {}, {}, {}});
    // The passing item goes in last to show that the worst status decides, not the latest.
    result.report->items.append(
        {Preflight::Section::file, u"OK"_s, u"Container"_s, u"mov"_s, Preflight::Status::pass, {}, {}, {}});
    EXPECT_EQ(result.status(), Preflight::Status::fail);
    // Problems keep the order of the items and join label and value; the info and pass items are
    // left out.
    EXPECT_EQ(result.problems(), QStringList({u"Loudness: -14 LUFS"_s, u"File size: 5 GB"_s}));
}
