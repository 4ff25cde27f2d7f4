/*
 * Checks the name rules behind the grouping of related files: extension tables, stems, the
 * similarity of two names and version ranks, then the version families built from them. The first
 * tests work on names alone; the family tests use files on disk, because equal ranks are settled
 * by date. A name's stem and kind decide its family, and its rank decides the place within it.
 */
#include "files/relations/NameStems.h"
#include "files/relations/RelationTables.h"
#include "files/relations/Versions.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

using Agent::Version;

TEST(RelationsTest, TheTablesTellSourcesFromExportsByExtensionInAnyCase)
{
    // The exact counts make a change to a table show up here. The two extension sets must not
    // overlap, or one file could be both source and export.
    EXPECT_EQ(sourceExtensions().size(), 25);
    EXPECT_EQ(exportExtensions().size(), 18);
    EXPECT_EQ(markerWords().size(), 33);
    EXPECT_FALSE(sourceExtensions().intersects(exportExtensions()));
    EXPECT_TRUE(isSource(fileURL(u"/w/Poster.PSD"_s)));
    EXPECT_FALSE(isExport(fileURL(u"/w/Poster.PSD"_s)));
    EXPECT_TRUE(isExport(fileURL(u"/w/poster.Jpg"_s)));
    EXPECT_FALSE(isSource(fileURL(u"/w/notes"_s)));
}

TEST(RelationsTest, StemsDropMarkersVersionsSizesShortNumbersAndResolutions)
{
    // The stem keeps order and repeats, while the tokens are a set and keep final, v2 and ver12.
    // Sizes and resolutions are dropped from both. A lone 1 leaves the stem, but 150 and 2024
    // stay.
    const struct {
        QString name;
        QStringList stem;
        QStringList tokens; // nameTokens, sorted
    } cases[] = {
        {u"Banner.psd"_s, {u"banner"_s}, {u"banner"_s}},
        {u"Banner 1920x1080.jpg"_s, {u"banner"_s}, {u"banner"_s}},
        {u"Banner_300dpi.png"_s, {u"banner"_s}, {u"banner"_s}},
        {u"banner-final.pdf"_s, {u"banner"_s}, {u"banner"_s, u"final"_s}},
        {u"Plakát_v2 (1).psd"_s, {u"plakát"_s}, {u"1"_s, u"plakát"_s, u"v2"_s}},
        {u"logo ver12 800x600px 2024.png"_s, {u"logo"_s, u"2024"_s}, {u"2024"_s, u"logo"_s, u"ver12"_s}},
        {u"poster poster 150.psd"_s, {u"poster"_s, u"poster"_s, u"150"_s}, {u"150"_s, u"poster"_s}},
        {u"final copy.png"_s, {}, {u"copy"_s, u"final"_s}},
        {u"README"_s, {u"readme"_s}, {u"readme"_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stemTokens(c.name), c.stem) << c.name.toStdString();
        QStringList tokens = nameTokens(c.name).values();
        tokens.sort();
        EXPECT_EQ(tokens, c.tokens) << c.name.toStdString();
    }
}

TEST(RelationsTest, SimilarNamesFollowTheFourRulesAndTheirOrder)
{
    // The overlap is the shared stem tokens over the distinct ones of both names: poster en
    // against poster de gives 1 / 3. Two empty stems give 0 rather than a division by zero. For a
    // a against a b, both tokens of the reference occur in the other name; the other way round b
    // is missing.
    const struct {
        QString reference;
        QString name;
        bool similar;
        double overlap;
    } cases[] = {
        // Every two of the Banner files share the stem "banner" (rule 2).
        {u"Banner.psd"_s, u"Banner 1920x1080.jpg"_s, true, 1},
        {u"Banner_300dpi.png"_s, u"banner-final.pdf"_s, true, 1},
        {u"Poster_final_v3.psd"_s, u"poster.png"_s, true, 1},
        // Two of three tokens, in either order (rule 3).
        {u"summer poster.psd"_s, u"summer poster instagram 1080x1350.jpg"_s, true, 2.0 / 3},
        {u"summer poster.psd"_s, u"poster summer.png"_s, true, 1},
        // One token never passes rule 3, and half an overlap is too little.
        {u"logo.psd"_s, u"logo dark.png"_s, false, 0.5},
        {u"poster_en.psd"_s, u"poster_de.png"_s, false, 1.0 / 3},
        // The same set of tokens: rule 4.
        {u"poster.psd"_s, u"poster poster.png"_s, true, 1},
        // An empty stem is similar to nothing.
        {u"final.psd"_s, u"final.png"_s, false, 0},
        // With stems of one length the reference's is the shorter one.
        {u"a a.psd"_s, u"a b.png"_s, true, 0.5},
        {u"a b.psd"_s, u"a a.png"_s, false, 0.5},
    };
    for (const auto& c : cases) {
        const std::string label = (c.reference + u" ~ "_s + c.name).toStdString();
        EXPECT_EQ(isSimilarName(c.reference, c.name), c.similar) << label;
        EXPECT_DOUBLE_EQ(nameOverlap(c.reference, c.name), c.overlap) << label;
    }
}

TEST(RelationsTest, TheVersionRankReadsTheMarkAndTheFinalWord)
{
    // The rank is the number of the mark, plus 1000 for a final word, so final v3 gives 1003 and
    // beats v12 with 12. The mark must stand apart from the word before it, so logov2 has none,
    // and v1234 with its four digits is not taken as one.
    const struct {
        QString name;
        qint64 rank;
    } cases[] = {
        {u"logo-v12.png"_s, 12},   {u"logo_ver 3.png"_s, 3},  {u"v2_logo.png"_s, 2},
        {u"logov2.png"_s, 0},      {u"logo_v1234.png"_s, 0},  {u"poster final v3.psd"_s, 1003},
        {u"poster_final.psd"_s, 1000}, {u"poster v12.psd"_s, 12}, {u"poster_fin2.psd"_s, 1000},
        {u"finally.psd"_s, 0},
        // Lower-casing comes first.
        {u"PLAN_V2.PSD"_s, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionRank(c.name), c.rank) << c.name.toStdString();
}

class VersionsTest : public test::TempFolderTest {
protected:
    // Without `secondsAgo` the file keeps the time of its creation. With it, access and
    // modification time are both set that far back, on a link itself rather than its target.
    QUrl file(const QString& name, std::optional<qint64> secondsAgo = std::nullopt)
    {
        const QString path = temp.file(name);
        if (secondsAgo) {
            const qint64 when = QDateTime::currentSecsSinceEpoch() - *secondsAgo;
            const timespec times[2] = {{when, 0}, {when, 0}};
            ::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW);
        }
        return fileURL(path);
    }
};

TEST_F(VersionsTest, FamiliesShareStemAndKindAndRunLatestFirst)
{
    const QUrl v2 = file(u"poster v2.psd"_s);
    const QUrl notes = file(u"notes.txt"_s);
    const QUrl final = file(u"poster final.psd"_s);
    const QUrl png = file(u"poster v2.png"_s);
    const QUrl v3 = file(u"poster v3.psd"_s);
    const QList<QUrl> urls{v2, notes, final, png, v3};
    // The poster ranks are 1000, 3 and 2. Families come in the order of their first member in the
    // input, and the png forms one of its own as its kind differs.
    EXPECT_EQ(versionGroups(urls), (QList<QList<QUrl>>{{final, v3, v2}, {notes}, {png}}));

    // Filtered lists follow the family order, not the input, except for `any`, which gives the
    // input as it is. A family of one is both latest and oldest, so `notLatest` leaves it out.
    const struct {
        Version version;
        QList<QUrl> kept;
    } cases[] = {
        {Version::any, urls},
        {Version::latest, {final, notes, png}},
        {Version::notLatest, {v3, v2}},
        {Version::oldest, {v2, notes, png}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter(urls, c.version), c.kept) << c.version.rawValue().toStdString();
    EXPECT_TRUE(filter({}, Version::latest).isEmpty());
}

TEST_F(VersionsTest, EqualRanksGoByDateAndAnUnreadableDateComesLast)
{
    // Plain numbers are no version marks: all three rank 0.
    const QUrl first = file(u"KV 1.psd"_s, 7200);
    const QUrl second = file(u"KV 2.psd"_s, 60);
    // Not created, so it has no date; it still belongs to the family and counts as the oldest.
    const QUrl third = fileURL(temp / u"KV 3.psd"_s);
    EXPECT_EQ(versionGroups({third, first, second}), (QList<QList<QUrl>>{{second, first, third}}));
    EXPECT_EQ(filter({third, first, second}, Version::latest), QList<QUrl>{second});
    EXPECT_EQ(filter({third, first, second}, Version::oldest), QList<QUrl>{third});
}

} // namespace
} // namespace tarnwick::Relations
