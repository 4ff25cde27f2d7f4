/*
 * Checks the records an index keeps for a path (assets, captions, vectors, parts, misses and
 * failures) by writing them through its calls and reading them back two ways. One way is the
 * index's own reads, the other a raw connection to the same database file, which shows the stored
 * columns and can change rows behind the index's back. Much of it concerns the cached asset list,
 * vector set and part set: a cached read must be reused while nothing changed, yet follow a write
 * by this index, another instance, another thread or a plain connection. Cases about caches
 * therefore read once first, then change something, then read again.
 */
#include "search/index/VisualIndex.h"

#include "RawDatabase.h"
#include "platform/files/NativePath.h"
#include "search/visual/VisualAnalysis.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QFloat16>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::RawDatabase;

// The index is a member, so its file and tables exist before a case body opens a raw connection to
// them. The temporary home comes from the base class and is thus ready when the member initialiser
// asks for the path.
class VisualIndexRecordsTest : public test::TempHomeTest {
protected:
    QString databasePath() const { return temp / u"visual-index.sqlite"_s; }

    // Assets from here differ in their path alone, so the stored text and labels match for all of
    // them and a search can tell two apart by name only. The creation time lies in July 2021, far
    // from a turn of the year, so its year is the same in every time zone.
    static VisualAsset asset(const QString& path)
    {
        VisualAsset made;
        made.path = path;
        made.mtime = 1000;
        made.size = 123456;
        made.width = 1920;
        made.height = 1080;
        made.created = 1625423400;
        made.labels = {{u"sandy_beach"_s, 0.9}, {u"sky"_s, 0.4}};
        made.text = {{u"Hotel"_s, 0.1, 0.1, 0.5, 0.1, std::nullopt}, {u"Riviera"_s, 0.1, 0.3, 0.5, 0.1, 3.0}};
        made.colors = {{u"#3366CC"_s, 0.7, u"blue"_s}};
        made.duration = 12.5;
        made.labelTimes = {{u"sky"_s, 2.0}};
        made.lowRes = true;
        return made;
    }

    // Gives a vector that is zero but for one place: along(4, 2) is {0, 0, 1, 0}. Two of them on
    // different axes are at right angles, with a dot product of 0, which makes the expected search
    // hits and sums easy to work out by hand.
    static std::vector<float> along(qsizetype dim, qsizetype axis, float value = 1)
    {
        std::vector<float> vector(size_t(dim), 0.0f);
        vector[size_t(axis)] = value;
        return vector;
    }

    // Repeats one word over a whole part row, so that a row can be recognised by its word after it
    // was read back from the flat list of codes.
    static QList<quint64> row(quint64 word)
    {
        return QList<quint64>(PartSet::kRowWords, word);
    }

    VisualIndex index{databasePath()};
};

// Follows one asset from the store to the columns, to the full-text row and back through the
// cache. The raw rows are checked as well as the read, since a pair of matching mistakes in
// writing and reading would still give back an equal asset.
TEST_F(VisualIndexRecordsTest, AStoredAssetReadsBackWholeThroughTheCache)
{
    const VisualAsset stored = asset(u"/p/beach.jpg"_s);
    index.store(stored);
    EXPECT_EQ(index.allAssets(), QList<VisualAsset>{stored});

    RawDatabase raw(databasePath());
    const QVariantList columns = raw.rows("SELECT year, aspect, labels, embedding, sampler FROM assets")[0];
    // The expected year is worked out in local time, as the column is expected to be, rather than
    // written as a fixed number.
    EXPECT_EQ(columns[0], QVariant(qint64(QDateTime::fromSecsSinceEpoch(1625423400).date().year())));
    EXPECT_EQ(columns[1], QVariant(QByteArray("16:9")));
    // The JSON is compact with its keys in alphabetical order, so confidence comes before name.
    // The label keeps its underscore here, while the full-text row below holds it as two words.
    EXPECT_EQ(columns[2], QVariant(QByteArray(R"([{"confidence":0.9,"name":"sandy_beach"},{"confidence":0.4,"name":"sky"}])")));
    EXPECT_FALSE(columns[3].isValid());
    // The name column holds the file's name without folder and extension, the recognised texts are
    // joined by a space, and "sandy_beach" is split so that either word can be searched.
    EXPECT_EQ(raw.rows("SELECT name, ocr, labels FROM search"),
              (QList<QVariantList>{{QByteArray("beach"), QByteArray("Hotel Riviera"), QByteArray("sandy beach sky")}}));

    // Setting a sampler changes nothing the cached list holds: it is reused
    // (the very list); a change another connection committed is read.
    index.setSampler(7, u"/p/beach.jpg"_s);
    EXPECT_EQ(index.sampler(u"/p/beach.jpg"_s), 7);
    // Both lists live until the end of the statement, so equal addresses mean one shared buffer. A
    // fresh read would have had to allocate a second one beside the first.
    EXPECT_EQ(index.allAssets().constData(), index.allAssets().constData());
    raw.exec("UPDATE assets SET width = 1");
    EXPECT_EQ(index.allAssets().value(0).width, 1);

    // Storing again reads afresh and puts the sampler back to 0.
    index.store(stored);
    EXPECT_EQ(index.sampler(u"/p/beach.jpg"_s), 0);
    EXPECT_EQ(index.sampler(u"/p/never.jpg"_s), 0);
    // The width is 1920 again: storing replaced the whole row, including the 1 that the raw
    // connection had put there.
    EXPECT_EQ(index.allAssets(), QList<VisualAsset>{stored});
    EXPECT_EQ(index.assetCount(), 1);
    EXPECT_EQ(index.lowResolutionPaths(), QSet<QString>{u"/p/beach.jpg"_s});
}

// A missing time or duration is NULL in the file and comes back as no value, not as 0, which would
// be a real time in 1970. The low-resolution flag differs: false is written as 0.
TEST_F(VisualIndexRecordsTest, WithoutACreationTimeBothCreatedAndYearAreNull)
{
    VisualAsset plain = asset(u"/p/plain.png"_s);
    plain.created.reset();
    plain.duration.reset();
    plain.lowRes = false;
    index.store(plain);
    RawDatabase raw(databasePath());
    const QVariantList columns = raw.rows("SELECT created, year, duration, lowres FROM assets")[0];
    EXPECT_FALSE(columns[0].isValid());
    EXPECT_FALSE(columns[1].isValid());
    EXPECT_FALSE(columns[2].isValid());
    EXPECT_EQ(columns[3], QVariant(qint64(0)));
    EXPECT_EQ(index.allAssets(), QList<VisualAsset>{plain});
    EXPECT_TRUE(index.lowResolutionPaths().isEmpty());
}

// Damages each JSON column in its own way: an entry whose name is a number and that has no
// confidence, text that does not parse, NULL, and an empty list. None of these may cost the row
// its other columns or stop the list from being read.
TEST_F(VisualIndexRecordsTest, DamagedJsonColumnsReadAsEmptyAndTheRestOfTheRowStays)
{
    index.store(asset(u"/p/a.jpg"_s));
    // The raw connection is a temporary and closes at the end of the statement, so it holds
    // nothing open when the index writes next.
    RawDatabase(databasePath()).exec("UPDATE assets SET labels = '[{\"name\":1}]', text = 'not json', colors = NULL, "
                                     "label_times = '[]'");
    index.store(asset(u"/p/b.jpg"_s)); // a change, so the list is read again
    for (const VisualAsset& read : index.allAssets()) {
        if (read.path != u"/p/a.jpg"_s)
            continue;
        EXPECT_TRUE(read.labels.isEmpty());
        EXPECT_TRUE(read.text.isEmpty());
        EXPECT_TRUE(read.colors.isEmpty());
        EXPECT_TRUE(read.labelTimes.isEmpty());
        EXPECT_EQ(read.width, 1920);
    }
    const auto colours = index.storedColors(fileURL(u"/p/a.jpg"_s));
    ASSERT_TRUE(colours);
    // The row exists, so its modification time comes back with an empty list of colours. A path
    // without a row gives no value at all, which is how a caller tells "no colours" from "not
    // indexed".
    EXPECT_EQ(*colours, (VisualIndex::StoredColors{1000, {}}));
    EXPECT_EQ(index.colors(fileURL(u"/p/b.jpg"_s))->colors, asset(u"/p/b.jpg"_s).colors);
    EXPECT_FALSE(index.colors(fileURL(u"/p/never.jpg"_s))) << "nothing, not an empty list";
    EXPECT_EQ(index.storedModificationTime(fileURL(u"/p/b.jpg"_s)), 1000.0);
    EXPECT_FALSE(index.storedModificationTime(fileURL(u"/p/never.jpg"_s)));
}

TEST_F(VisualIndexRecordsTest, NamesAreFoundByTheirWordsAndTermsAreAlwaysPhrases)
{
    index.store(asset(u"/p/summer_trip-rome.final.jpg"_s));
    index.store(asset(u"/p/x-ray.png"_s));
    // The folder and the last extension are dropped, and the underscore, the hyphen and the inner
    // dot become spaces. The full-text search thus sees four words: summer, trip, rome and final.
    EXPECT_EQ(RawDatabase(databasePath()).value("SELECT name FROM search WHERE path = '/p/summer_trip-rome.final.jpg'"),
              QVariant(QByteArray("summer trip rome final")));

    // The number is the least length a term needs: "x" passes at 1 and is dropped at 2, and with
    // no term left there is no expression at all. Without that, an empty MATCH would reach SQLite,
    // which refuses it as a syntax error.
    EXPECT_EQ(VisualIndex::matchExpression({u"x"_s}, 1), u"\"x\"*"_s);
    EXPECT_EQ(VisualIndex::matchExpression({u"x"_s}, 2), std::nullopt);
    // Quotes are taken out of a term before it is wrapped in its own, so ro"me becomes rome. The
    // term of two quotes and the empty one leave nothing and are passed over, and the remaining
    // two are joined by OR, each as a prefix.
    EXPECT_EQ(VisualIndex::matchExpression({u"ro\"me"_s, u"\"\""_s, u""_s, u"fin"_s}, 1), u"\"rome\"* OR \"fin\"*"_s);

    // Terms are alternatives: "ray" finds one file, "final" the other, and together they find
    // both. "riviera" and "sandy beach" find both as well, through the text and labels that the
    // two assets share. "rome OR x" becomes one phrase of three words, which no row holds in
    // sequence.
    const struct {
        QStringList terms;
        QSet<QString> found;
    } table[] = {
        {{u"rome"_s}, {u"/p/summer_trip-rome.final.jpg"_s}},
        {{u"ROM"_s}, {u"/p/summer_trip-rome.final.jpg"_s}},
        {{u"x"_s}, {u"/p/x-ray.png"_s}},
        {{u"riviera"_s}, {u"/p/summer_trip-rome.final.jpg"_s, u"/p/x-ray.png"_s}},
        {{u"sandy beach"_s}, {u"/p/summer_trip-rome.final.jpg"_s, u"/p/x-ray.png"_s}},
        {{u"ray"_s, u"final"_s}, {u"/p/summer_trip-rome.final.jpg"_s, u"/p/x-ray.png"_s}},
        // Query syntax in a term is only text to look for.
        {{u"rome OR x"_s}, {}},
        {{u"NEAR(rome"_s}, {}},
        {{u"\"rome\""_s}, {u"/p/summer_trip-rome.final.jpg"_s}},
        {{u"*"_s, u"\""_s}, {}},
        {{}, {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(index.matchingPaths(row.terms), row.found) << row.terms.join(u'|').toStdString();
}

// Unlike the search over names, texts and labels, this lookup needs all words at once. "rom" and
// "nig" leave just Rome Night, and "summer" with "night" leaves nothing, as no single name has
// both. Words are still prefixes, and letter case does not count.
TEST_F(VisualIndexRecordsTest, FilesAreNamedByEveryWordInTheirNameAlone)
{
    // Both assets hold "Hotel" and "Riviera" as text and "sandy beach" as
    // labels: only the name counts here.
    index.store(asset(u"/p/summer_trip-rome.final.jpg"_s));
    index.store(asset(u"/p/Rome Night.png"_s));
    index.store(asset(u"/p/закат у моря.jpg"_s));
    const struct {
        QStringList words;
        QSet<QString> found;
    } table[] = {
        {{u"rome"_s}, {u"/p/summer_trip-rome.final.jpg"_s, u"/p/Rome Night.png"_s}},
        {{u"rom"_s, u"nig"_s}, {u"/p/Rome Night.png"_s}},
        {{u"summer"_s, u"night"_s}, {}},
        {{u"закат"_s}, {u"/p/закат у моря.jpg"_s}},
        {{u"hotel"_s}, {}},
        {{u"sandy"_s}, {}},
        {{u"rome OR night"_s}, {}},
        {{u"\"rome\""_s, u""_s}, {u"/p/summer_trip-rome.final.jpg"_s, u"/p/Rome Night.png"_s}},
        {{}, {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(index.filesNamed(row.words), row.found) << row.words.join(u'|').toStdString();
}

// A caption belongs to a path, a language and a time, so the English and the Czech one stand side
// by side for the same file. A lookup accepts a time less than one second off.
TEST_F(VisualIndexRecordsTest, CaptionsAreFoundWithinASecondOfTheirTimeAndByTheirWords)
{
    index.storeCaption({u"Harbour"_s, u"Boats at dusk"_s, {u"boat"_s, u"sea"_s}}, u"/p/a.jpg"_s, u"en"_s, 100.0);
    index.storeCaption({u"Přístav"_s, u"Lodě"_s, {u"loď"_s}}, u"/p/a.jpg"_s, u"cs"_s, 100.0);
    // 100.9 and 99.1 are both 0.9 away from the stored 100.0 and find the caption. 101.0 is a full
    // second away and does not, so the bound itself is outside.
    EXPECT_EQ(index.caption(u"/p/a.jpg"_s, u"en"_s, 100.9),
              (VisionDescription{u"Harbour"_s, u"Boats at dusk"_s, {u"boat"_s, u"sea"_s}}));
    EXPECT_EQ(index.caption(u"/p/a.jpg"_s, u"en"_s, 99.1)->name, u"Harbour"_s);
    EXPECT_FALSE(index.caption(u"/p/a.jpg"_s, u"en"_s, 101.0));
    EXPECT_FALSE(index.caption(u"/p/a.jpg"_s, u"de"_s, 100.0));

    // The text given back is the name, a full stop and the description. The tags can be searched,
    // as the next check shows, but are not part of it.
    EXPECT_EQ(index.captionMatches({u"dusk"_s}), (QHash<QString, QString>{{u"/p/a.jpg"_s, u"Harbour. Boats at dusk"_s}}));
    EXPECT_EQ(index.captionMatches({u"sea"_s}).size(), 1) << "tags are searched";
    EXPECT_TRUE(index.captionMatches({u"b"_s}).isEmpty()) << "one character is too short";
    // "lod" hits the Czech row and "harb" the English one. The result is keyed by path, so the two
    // rows make one entry.
    EXPECT_EQ(index.captionMatches({u"lod"_s, u"harb"_s}).size(), 1) << "one path, the first row's text";

    // Storing again replaces the full-text row too.
    index.storeCaption({u"Harbour"_s, u"Cranes"_s, {}}, u"/p/a.jpg"_s, u"en"_s, 100.0);
    // A full-text row left over from the first caption would still answer to "dusk", which the new
    // description no longer holds.
    EXPECT_FALSE(index.captionMatches({u"dusk"_s}).contains(u"/p/a.jpg"_s));
}

// The vectors of a path are replaced as a whole, so a file never keeps vectors of two models after
// being set again. The first model loses the path as soon as the second one writes it.
TEST_F(VisualIndexRecordsTest, VectorsOfAPathAreReplacedWholeWhateverTheirModel)
{
    index.setVectors(u"/p/a.jpg"_s, {{std::nullopt, along(4, 0)}}, u"first@1"_s);
    index.setVectors(u"/p/a.jpg"_s, {{std::nullopt, along(4, 1)}}, u"second@1"_s);
    EXPECT_TRUE(index.vectorPaths(u"first@1"_s).isEmpty());
    EXPECT_EQ(index.vectorPaths(u"second@1"_s), QSet<QString>{u"/p/a.jpg"_s});

    // Two entries with one time leave the later.
    index.replaceVectors(u"/p/v.mov"_s, u"second@1"_s, {{2.0, along(4, 0)}, {2.0, along(4, 2)}, {std::nullopt, along(4, 3)}});
    // Three rows are expected: one of a.jpg, and two of v.mov, whose three entries fall on two
    // times. The entry without a time is stored at -1.
    const VectorSet set = index.vectorSet(u"second@1"_s);
    ASSERT_EQ(set.paths.size(), 3);
    EXPECT_EQ(set.dim, 4);
    const qsizetype frame = set.times.indexOf(2.0);
    ASSERT_GE(frame, 0);
    // The numbers of all rows lie one after another, so row i starts at i times the dimension. The
    // 1 at the third place belongs to along(4, 2), the later of the two entries at 2.0 seconds.
    EXPECT_EQ(set.halfs.mid(frame * 4, 4), (QList<quint16>{0, 0, 0x3C00, 0})) << "binary16 1.0 at the third place";
    EXPECT_TRUE(set.times.contains(-1.0));

    index.removeVectors(u"second@1"_s);
    EXPECT_TRUE(index.vectorSet(u"second@1"_s).paths.isEmpty());
}

TEST_F(VisualIndexRecordsTest, PathsWithoutVectorsAreTheAssetsLackingOneOfThatModelOnly)
{
    // A name that is not UTF-8 must come back byte for byte.
    const QString odd = pathText(QByteArrayView("/p/caf\xe9.jpg"));
    for (const QString& path : {u"/p/a.jpg"_s, u"/p/b.jpg"_s, u"/p/c.jpg"_s, odd})
        index.store(asset(path));
    index.setVectors(u"/p/a.jpg"_s, {{std::nullopt, along(4, 0)}}, u"m@1"_s);
    index.setVectors(u"/p/b.jpg"_s, {{std::nullopt, along(4, 0)}}, u"other@1"_s);
    // A vector of a file the assets no longer hold counts for nothing.
    index.setVectors(u"/p/gone.jpg"_s, {{std::nullopt, along(4, 0)}}, u"m@1"_s);

    // Sorted on both sides, since the order of the result is no part of what is checked. b.jpg is
    // expected although it has a vector, because that one belongs to another model.
    QStringList without = index.pathsWithoutVectors(u"m@1"_s);
    without.sort();
    QStringList expected{u"/p/b.jpg"_s, u"/p/c.jpg"_s, odd};
    expected.sort();
    EXPECT_EQ(without, expected);
    EXPECT_EQ(index.pathsWithoutVectors(u"none@1"_s).size(), 4);
}

TEST_F(VisualIndexRecordsTest, AVectorSetKeepsTheRowsOfTheFirstRowsLengthAndPassesOverBadBlobs)
{
    index.setVectors(u"/p/a.jpg"_s, {{std::nullopt, along(768, 5)}}, u"m@1"_s);
    index.setVectors(u"/p/b.jpg"_s, {{std::nullopt, along(1152, 5)}}, u"m@1"_s);
    index.setVectors(u"/p/c.jpg"_s, {{std::nullopt, {}}}, u"m@1"_s);
    index.setVectors(u"/p/d.jpg"_s, {{std::nullopt, along(768, 7)}}, u"m@1"_s);
    const VectorSet set = index.vectorSet(u"m@1"_s);
    EXPECT_EQ(set.dim, 768);
    EXPECT_EQ(set.paths, (QStringList{u"/p/a.jpg"_s, u"/p/d.jpg"_s}));
    EXPECT_EQ(set.halfs.size(), 2 * 768);
    const std::vector<float> query = along(768, 7);
    // The query lies on axis 7, like d.jpg, for a dot product of 1. a.jpg lies on axis 5 and
    // scores 0, so one hit comes back although there is room for five.
    ASSERT_EQ(set.search(query, 5, 0.5f).size(), 1);
    EXPECT_EQ(set.search(query, 5, 0.5f)[0].path, u"/p/d.jpg"_s);

    // Cached until the table changes; another model is read afresh.
    EXPECT_EQ(index.vectorSet(u"m@1"_s).halfs.constData(), index.vectorSet(u"m@1"_s).halfs.constData())
        << "the cached set";
    EXPECT_TRUE(index.vectorSet(u"other@1"_s).paths.isEmpty());
    // Another connection's change is read: the first row is now b's.
    RawDatabase raw(databasePath());
    // With a.jpg gone the dimension is chosen anew from b.jpg, and now d.jpg is the row that does
    // not fit. Writing b.jpg again at 768 further down brings both into the set.
    raw.exec("DELETE FROM vectors WHERE path = '/p/a.jpg'");
    EXPECT_EQ(index.vectorSet(u"m@1"_s).paths, QStringList{u"/p/b.jpg"_s});
    EXPECT_EQ(index.vectorSet(u"m@1"_s).dim, 1152);
    index.setVectors(u"/p/b.jpg"_s, {{std::nullopt, along(768, 1)}}, u"m@1"_s);
    EXPECT_EQ(index.vectorSet(u"m@1"_s).paths.size(), 2) << "b and d, at 768";
}

// The frames add up to (1, 2, 0), whose length is the square root of 5, so the mean is about
// (0.447, 0.894, 0). Dividing by the number of frames would point the same way but not have length
// 1.
TEST_F(VisualIndexRecordsTest, TheMeanVectorIsTheUnitVectorAlongTheSumOfTheFrames)
{
    index.setVectors(u"/p/v.mov"_s, {{0.0, along(3, 0, 1)}, {1.0, along(3, 1, 1)}, {2.0, along(3, 1, 1)}}, u"m@1"_s);
    const auto mean = index.meanVector(u"/p/v.mov"_s, u"m@1"_s);
    ASSERT_TRUE(mean);
    ASSERT_EQ(mean->size(), 3u);
    EXPECT_NEAR((*mean)[0], 1 / std::sqrt(5.0), 1e-6);
    EXPECT_NEAR((*mean)[1], 2 / std::sqrt(5.0), 1e-6);
    EXPECT_EQ((*mean)[2], 0);

    // A sum of length 0 cannot be scaled to length 1. It is handed back unscaled, where a division
    // would have filled it with NaN.
    index.setVectors(u"/p/zero.jpg"_s, {{std::nullopt, {0, 0}}}, u"m@1"_s);
    EXPECT_EQ(index.meanVector(u"/p/zero.jpg"_s, u"m@1"_s), (std::vector<float>{0, 0})) << "a zero sum as it is";
    index.setVectors(u"/p/empty.jpg"_s, {{std::nullopt, {}}, {1.0, {}}}, u"m@1"_s);
    EXPECT_FALSE(index.meanVector(u"/p/empty.jpg"_s, u"m@1"_s)) << "only empty blobs";
    EXPECT_FALSE(index.meanVector(u"/p/v.mov"_s, u"other@1"_s));

    // An odd blob reads as many whole numbers as it holds.
    RawDatabase(databasePath()).exec("INSERT INTO vectors(path, t, model, v) VALUES ('/p/odd.jpg', -1, 'm@1', x'003C00')");
    // The blob has three bytes. The first two, 00 3C, are the little-endian half float 1.0, and
    // the third is half a number and is ignored.
    EXPECT_EQ(index.meanVector(u"/p/odd.jpg"_s, u"m@1"_s), (std::vector<float>{1}));
}

// A side of 0 stands for a row that has none. It is filled in as the set is read: 128 for a
// low-resolution asset, 512 for any other and also for a path without an asset. A side that was
// stored, such as 300, is kept.
TEST_F(VisualIndexRecordsTest, APartRowWithoutASideTakesOneFromItsAsset)
{
    VisualAsset small = asset(u"/p/small.jpg"_s);
    VisualAsset large = asset(u"/p/large.jpg"_s);
    large.lowRes = false;
    index.store(small);
    index.store(large);
    index.setParts(u"/p/small.jpg"_s, {{std::nullopt, row(1), 0}}, u"tag"_s);
    index.setParts(u"/p/large.jpg"_s, {{std::nullopt, row(2), 0}}, u"tag"_s);
    index.setParts(u"/p/orphan.jpg"_s, {{std::nullopt, row(3), 0}}, u"tag"_s);
    index.setParts(u"/p/sided.mov"_s, {{1.5, row(4), 300}, {2.5, row(5), 300}}, u"tag"_s);
    const PartSet set = index.partSet(u"tag"_s);
    ASSERT_EQ(set.paths.size(), 5);
    QHash<QString, qint32> sides;
    // The two frames of sided.mov meet in one entry of the map, which is harmless as both have the
    // side 300. That is also why the set has five rows while the tag has four paths.
    for (qsizetype i = 0; i < set.paths.size(); ++i)
        sides.insert(set.paths[i], set.sides[i]);
    EXPECT_EQ(sides.value(u"/p/small.jpg"_s), 128);
    EXPECT_EQ(sides.value(u"/p/large.jpg"_s), 512);
    EXPECT_EQ(sides.value(u"/p/orphan.jpg"_s), 512);
    EXPECT_EQ(sides.value(u"/p/sided.mov"_s), 300);
    EXPECT_EQ(set.codes.size(), 5 * PartSet::kRowWords);
    const qsizetype frame = set.times.indexOf(2.5);
    ASSERT_GE(frame, 0);
    EXPECT_EQ(set.codes.mid(frame * PartSet::kRowWords, PartSet::kRowWords), row(5));
    EXPECT_EQ(index.partPaths(u"tag"_s).size(), 4);
}

TEST_F(VisualIndexRecordsTest, PartBlobsOfAnyOtherLengthArePassedOverAndTheCacheFollowsItsGeneration)
{
    // Every byte of the word differs, so the hex check below shows the order they were written in:
    // the lowest byte, 08, comes first.
    index.setParts(u"/p/good.jpg"_s, {{std::nullopt, row(0x0102030405060708ULL), 200}}, u"tag"_s);
    index.setParts(u"/p/short.jpg"_s, {{std::nullopt, QList<quint64>(PartSet::kRowWords - 1, 1), 200}}, u"tag"_s);
    {
        RawDatabase raw(databasePath());
        // One byte less than the 1344 of a whole row. The raw connection is needed for this, since
        // a list of 64-bit words cannot have an odd length in bytes.
        raw.exec("INSERT INTO parts(path, t, tag, codes, side) VALUES ('/p/odd.jpg', -1, 'tag', zeroblob(1343), 1)");
        EXPECT_EQ(raw.value("SELECT hex(substr(codes, 1, 8)) FROM parts WHERE path = '/p/good.jpg'"),
                  QVariant(QByteArray("0807060504030201")))
            << "words are little-endian";
    }
    PartSet set = index.partSet(u"tag"_s);
    EXPECT_EQ(set.paths, QStringList{u"/p/good.jpg"_s});

    index.setParts(u"/p/two.jpg"_s, {{std::nullopt, row(9), 200}}, u"other"_s);
    // Reads one tag, then the other, then the first again. A cache that kept its set without
    // regard to the tag would answer with the wrong paths here.
    EXPECT_EQ(index.partSet(u"other"_s).paths, QStringList{u"/p/two.jpg"_s});
    EXPECT_EQ(index.partSet(u"tag"_s).paths, QStringList{u"/p/good.jpg"_s});
    index.removeParts(u"tag"_s);
    EXPECT_TRUE(index.partSet(u"tag"_s).paths.isEmpty());
    EXPECT_EQ(index.partPaths(u"other"_s), QSet<QString>{u"/p/two.jpg"_s});
}

// The three reads at the start matter: they leave empty results in the caches, and only then can
// the later reads show that a commit from outside makes the index drop them.
TEST_F(VisualIndexRecordsTest, EachInstancesCachesSeeWhatAnotherInstanceCommittedToTheSameFile)
{
    // Read once, so each of the three is cached.
    EXPECT_TRUE(index.vectorSet(u"m@1"_s).paths.isEmpty());
    EXPECT_TRUE(index.allAssets().isEmpty());
    EXPECT_TRUE(index.partSet(u"tag"_s).paths.isEmpty());
    {
        // Another instance of the program, with its own connection.
        VisualIndex other(databasePath());
        other.store(asset(u"/p/new.jpg"_s));
        other.setVectors(u"/p/new.jpg"_s, {{std::nullopt, along(4, 1)}}, u"m@1"_s);
        other.setParts(u"/p/new.jpg"_s, {{std::nullopt, row(5), 512}}, u"tag"_s);
        EXPECT_EQ(index.vectorSet(u"m@1"_s).paths, QStringList({u"/p/new.jpg"_s})) << "seen while the other is open";
        other.forget(u"/p/new.jpg"_s);
    }
    EXPECT_TRUE(index.vectorSet(u"m@1"_s).paths.isEmpty());
    // Just the path and the time are given, so the remaining columns are NULL or at their
    // defaults, and the row must still be read.
    RawDatabase(databasePath()).exec("INSERT INTO assets(path, mtime) VALUES ('/p/raw.jpg', 1)");
    ASSERT_EQ(index.allAssets().size(), 1);
    EXPECT_EQ(index.allAssets().first().path, u"/p/raw.jpg"_s);
    RawDatabase(databasePath())
        .exec("INSERT INTO parts(path, t, tag, codes, side) VALUES ('/p/raw.jpg', -1, 'tag', zeroblob(1344), 512)");
    EXPECT_EQ(index.partSet(u"tag"_s).paths, QStringList({u"/p/raw.jpg"_s}));
}

// A batch gathers the writes of the thread that opened it. The raw connection sees committed rows
// alone, so its counts show when something has truly reached the file.
TEST_F(VisualIndexRecordsTest, ABatchsWritesReachTheFileAtCommitAndAnotherThreadsWritesNeverWaitForIt)
{
    RawDatabase raw(databasePath());
    const auto vectors = [&] { return raw.count("SELECT COUNT(*) FROM vectors"); };
    {
        VisualIndex::WriteBatch batch(index);
        index.setVectors(u"/p/a.jpg"_s, {{std::nullopt, along(4, 0)}}, u"m@1"_s);
        EXPECT_EQ(index.vectorPaths(u"m@1"_s), QSet<QString>({u"/p/a.jpg"_s})) << "its own writes are read at once";
        // The join would never return if the other thread's write waited for the batch to end. It
        // also makes sure that the write is finished before the counts are taken.
        std::thread([&] { index.setMiss(u"/p/b.jpg"_s, u"m@1"_s, 1.0); }).join();
        EXPECT_EQ(raw.count("SELECT COUNT(*) FROM vector_misses"), 1) << "another thread's write is committed at once";
        EXPECT_EQ(vectors(), 1) << "after what the batch had written";
        index.setVectors(u"/p/c.jpg"_s, {{std::nullopt, along(4, 1)}}, u"m@1"_s);
        EXPECT_TRUE(batch.commit());
        EXPECT_EQ(vectors(), 2);
        // The batch stays usable after a commit: this vector is written behind it and reaches the
        // file when the batch goes out of scope.
        index.setVectors(u"/p/d.jpg"_s, {{std::nullopt, along(4, 2)}}, u"m@1"_s);
    }
    EXPECT_EQ(vectors(), 3) << "committed as the batch ends";
    {
        // A file's record goes in whole or not at all, in a batch too.
        VisualIndex::WriteBatch batch(index);
        // Dropped before the batch has written anything, as SQLite lets one connection write at a
        // time. Without the full-text table the second half of the store fails, and the asset row
        // must go with it, while the batch itself can still commit.
        raw.exec("DROP TABLE search");
        EXPECT_FALSE(index.store(asset(u"/p/e.jpg"_s)));
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(raw.count("SELECT COUNT(*) FROM assets"), 0);
}

TEST_F(VisualIndexRecordsTest, MissesAndFailuresAreSetAndClearedWithoutTouchingTheCaches)
{
    index.setMiss(u"/p/a.jpg"_s, u"m@1"_s, 50.0);
    index.noteVectorMiss(u"/p/b.jpg"_s, u"m@1"_s, 60.0, false);
    index.noteVectorMiss(u"/p/a.jpg"_s, u"m@2"_s, 70.0, false);
    EXPECT_EQ(index.misses(u"m@1"_s), (QHash<QString, double>{{u"/p/a.jpg"_s, 50.0}, {u"/p/b.jpg"_s, 60.0}}));
    // The last argument decides: false notes a miss with its time, true clears it, and the time is
    // then of no account. A miss belongs to a path and a model, so a.jpg keeps one under each of
    // the two.
    index.noteVectorMiss(u"/p/b.jpg"_s, u"m@1"_s, 0, true);
    EXPECT_EQ(index.misses(u"m@1"_s).keys(), QStringList{u"/p/a.jpg"_s});
    EXPECT_EQ(index.misses(u"m@2"_s).size(), 1);

    const QString file = temp.file(u"broken.jpg"_s, "x");
    index.setFailure(fileURL(file), 10.0, std::nullopt);
    EXPECT_EQ(index.failure(fileURL(file)), (VisualIndex::FailureRecord{10.0, std::nullopt}));
    // Another spelling of the same file must reach the same record. Otherwise there would be two
    // failures, and clearing one would leave the other behind.
    index.setFailure(fileURL(temp / u"./broken.jpg"_s), 11.0, 12.0);
    EXPECT_EQ(index.failure(fileURL(file)), (VisualIndex::FailureRecord{11.0, 12.0}));
    EXPECT_EQ(index.failedPaths(), QStringList{file});
    index.setFailure(fileURL(file), std::nullopt, std::nullopt);
    EXPECT_FALSE(index.failure(fileURL(file)));
}

TEST_F(VisualIndexRecordsTest, ForgettingAPathRemovesItsRowsInEveryTable)
{
    for (const QString& path : {u"/p/gone.jpg"_s, u"/p/kept.jpg"_s}) {
        index.store(asset(path));
        index.setVectors(path, {{std::nullopt, along(4, 0)}}, u"m@1"_s);
        index.setParts(path, {{std::nullopt, row(1), 200}}, u"tag"_s);
        // Set twice on purpose: the second call replaces the row of the first, and the part set
        // further down still has one row per path. The two captions and two misses, in contrast,
        // are separate rows that must all go.
        index.setParts(path, {{std::nullopt, row(1), 200}}, u"tag"_s);
        index.storeCaption({u"n"_s, u"harbour"_s, {}}, path, u"en"_s, 1);
        index.storeCaption({u"n"_s, u"přístav"_s, {}}, path, u"cs"_s, 1);
        index.setFailure(fileURL(path), 1.0, std::nullopt);
        index.setMiss(path, u"m@1"_s, 1.0);
        index.setMiss(path, u"m@2"_s, 1.0);
    }
    // These reads fill the three caches before the path is forgotten, so the checks at the end can
    // catch one that was not dropped.
    EXPECT_EQ(index.allAssets().size(), 2);
    EXPECT_EQ(index.vectorSet(u"m@1"_s).paths.size(), 2);
    EXPECT_EQ(index.partSet(u"tag"_s).paths.size(), 2);
    index.forget(u"/p/gone.jpg"_s);

    RawDatabase raw(databasePath());
    for (const char* table :
         {"assets", "search", "vectors", "parts", "captions", "captions_fts", "failures", "vector_misses"}) {
        // A table's name cannot be a bound parameter in SQL, so it is joined into the text, while
        // the path is bound.
        const QByteArray sql = "SELECT COUNT(*) FROM "_ba + table + " WHERE path = ?";
        EXPECT_EQ(raw.count(sql.constData(), "/p/gone.jpg"), 0) << table;
        EXPECT_GT(raw.count(sql.constData(), "/p/kept.jpg"), 0) << table;
    }
    EXPECT_EQ(index.allAssetPaths(), QStringList{u"/p/kept.jpg"_s});
    EXPECT_EQ(index.allAssets().size(), 1) << "every cache was read afresh";
    EXPECT_EQ(index.vectorSet(u"m@1"_s).paths, QStringList{u"/p/kept.jpg"_s});
    EXPECT_EQ(index.partSet(u"tag"_s).paths, QStringList{u"/p/kept.jpg"_s});
}

// Each of the four threads stores five assets and looks for its own path directly after every
// store. A list cached by one thread just before another's write must not be handed to the second
// as if it were current.
TEST_F(VisualIndexRecordsTest, CallersOnSeveralThreadsEachSeeTheirOwnWritesAtOnce)
{
    std::vector<std::thread> workers;
    std::atomic<int> unseen{0};
    for (int worker = 0; worker < 4; ++worker) {
        // The worker's number is copied, since the loop changes it while the threads run. What
        // they miss is counted in an atomic and checked once after the joins.
        workers.emplace_back([&, worker] {
            for (int number = 0; number < 5; ++number) {
                const QString path = u"/p/%1-%2.jpg"_s.arg(worker).arg(number);
                index.store(asset(path));
                const QList<VisualAsset> all = index.allAssets();
                if (std::none_of(all.begin(), all.end(), [&](const VisualAsset& read) { return read.path == path; }))
                    ++unseen;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(unseen.load(), 0) << "a cached list older than the caller's own write";
    EXPECT_EQ(index.allAssets().size(), 20);
    EXPECT_EQ(index.assetCount(), 20);
}

} // namespace
} // namespace tarnwick
