/*
 * Runs VisualQuery::search() and refine() against an index in a temporary directory. The tests
 * store assets and captions, hand over optional semantic hits keyed by path and the numbers that
 * calibrate them, and compare the order, scores and reasons of what comes back. search() draws its
 * candidates from the index, while refine() narrows a list of earlier matches by words. In both,
 * passing hits makes matching lenient, so a file may stay on its similarity alone, whereas passing
 * none demands evidence in the file itself.
 */
#include "search/query/VisualQuery.h"

#include "search/index/VisualIndex.h"
#include "support/TempHome.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Hits = QHash<QString, VectorSet::Hit>;

const QDateTime kIn2025(QDate(2025, 6, 15), QTime(12, 0));

double localTime(int year)
{
    return double(QDateTime(QDate(year, 7, 1), QTime(12, 0)).toSecsSinceEpoch());
}

// A phrase's hits are calibrated like the released model: a score of 0.1
// gives the sigmoid of -1.2.
SemanticModel::Manifest calibrated()
{
    SemanticModel::Manifest manifest;
    // The similarity is the sigmoid of score * 117 - 12.9, which is steep in the range used here:
    // 0.1 gives about 0.23, 0.12 about 0.76 and 0.13 about 0.91. Changing either number changes
    // the percentages expected below.
    manifest.logitScale = 117.0;
    manifest.logitBias = -12.9;
    return manifest;
}

// Keeps the order of the matches, so comparing the result with a list also checks the ranking.
QStringList pathsOf(const QList<VisualQuery::Match>& matches)
{
    QStringList paths;
    for (const VisualQuery::Match& match : matches)
        paths.append(match.asset.path);
    return paths;
}

class VisualQuerySearchTest : public test::TempHomeTest {
protected:
    // Puts an entry into the index under the temporary directory without writing a picture file.
    // The callback runs after the defaults and before the entry is stored, so it can override any
    // of them. The asset is returned for tests that build matches by hand.
    VisualAsset stored(const QString& name, int year, const std::function<void(VisualAsset&)>& shape = {})
    {
        VisualAsset asset;
        asset.path = temp / name;
        asset.mtime = 1000;
        asset.size = 1000;
        asset.width = 1200;
        asset.height = 800;
        asset.created = localTime(year);
        // Calling an empty std::function throws, and the default argument is one.
        if (shape)
            shape(asset);
        index.store(asset);
        return asset;
    }

    // Finds a file's match whatever its rank. A missing one is recorded as a failure and an empty
    // match is returned, because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    VisualQuery::Match only(const QList<VisualQuery::Match>& matches, const QString& name)
    {
        for (const VisualQuery::Match& match : matches) {
            if (match.asset.path == temp / name)
                return match;
        }
        ADD_FAILURE() << "no match for " << name.toStdString();
        return {};
    }

    QString path(const QString& name) const { return temp / name; }

    // GoogleTest creates a new fixture object for each test, so the index is opened anew for each
    // one.
    VisualIndex index{temp / u"visual-index.sqlite"_s};
};

TEST_F(VisualQuerySearchTest, TheFullTextSearchFindsTermsInNamesAndCaptions)
{
    stored(u"summer-sale.png"_s, 2024);
    stored(u"poster.png"_s, 2024, [](VisualAsset& a) { a.text = {{u"Sale"_s, 0.1, 0.1, 0.2, 0.1, std::nullopt}}; });
    stored(u"beach.png"_s, 2024);
    stored(u"unrelated.png"_s, 2024);
    const QString described = u"A crowded beach at noon with umbrellas and towels laid out in long rows"_s;
    index.storeCaption({u"Beach day"_s, described, {}}, path(u"beach.png"_s), u"en"_s, 1000);

    // After the calibration come a path to leave out, whether the hits stem from a picture instead
    // of words, and the largest number of results.
    const QList<VisualQuery::Match> sale =
        VisualQuery(u"sale"_s, kIn2025).search(index, std::nullopt, calibrated(), std::nullopt, false, 200);
    // The poster has the word on the picture, worth 1.2, and goes before the file that has it in
    // its name, worth 0.5.
    EXPECT_EQ(pathsOf(sale), QStringList({path(u"poster.png"_s), path(u"summer-sale.png"_s)}));
    EXPECT_EQ(only(sale, u"summer-sale.png"_s).reasons, QStringList{u"name: sale"_s});
    EXPECT_NEAR(only(sale, u"summer-sale.png"_s).score, 0.5, 1e-9);

    // The caption's text is its name and description; the reason shows its
    // first 60 characters.
    const QList<VisualQuery::Match> umbrellas =
        VisualQuery(u"umbrellas"_s, kIn2025).search(index, std::nullopt, calibrated(), std::nullopt, false, 200);
    ASSERT_EQ(pathsOf(umbrellas), QStringList{path(u"beach.png"_s)});
    // Name and description are joined by a full stop and a space. The result is longer than 60
    // characters, so the reason ends in an ellipsis.
    const QString caption = u"Beach day. "_s + described;
    EXPECT_EQ(umbrellas.front().reasons, QStringList{u"“"_s + caption.first(60) + u"…”"_s});
    // A word in the caption weighs as much as one on the picture.
    EXPECT_NEAR(umbrellas.front().score, 1.2, 1e-9);

    // A search by picture reads no captions.
    EXPECT_TRUE(VisualQuery(u"umbrellas"_s, kIn2025)
                    .search(index, Hits{}, calibrated(), std::nullopt, true, 200)
                    .isEmpty());
}

TEST_F(VisualQuerySearchTest, AShortCaptionIsQuotedWhole)
{
    stored(u"a.png"_s, 2024);
    index.storeCaption({u"Dog"_s, u"A dog on grass"_s, {}}, path(u"a.png"_s), u"en"_s, 1000);
    const auto found = VisualQuery(u"grass"_s, kIn2025).search(index, std::nullopt, calibrated(), std::nullopt, false, 5);
    ASSERT_EQ(found.size(), 1);
    // The joined caption is shorter than 60 characters, so no ellipsis follows.
    EXPECT_EQ(found.front().reasons, QStringList{u"“Dog. A dog on grass”"_s});
}

TEST_F(VisualQuerySearchTest, ContentFreeQueriesReturnEveryFittingFileWithScoreOne)
{
    stored(u"old.png"_s, 2022);
    stored(u"a.png"_s, 2023);
    stored(u"clip.mp4"_s, 2023, [](VisualAsset& a) { a.duration = 9; });
    stored(u"b.png"_s, 2023);

    // The year alone does not restrict the medium, so the video is among the three.
    const auto of2023 = VisualQuery(u"2023"_s, kIn2025).search(index, std::nullopt, calibrated(), std::nullopt, false, 200);
    EXPECT_EQ(of2023.size(), 3);
    for (const VisualQuery::Match& match : of2023) {
        EXPECT_EQ(match.score, 1);
        EXPECT_EQ(match.reasons, QStringList{u"2023"_s});
    }

    VisualQuery images;
    images.media = VisualQuery::Media::images;
    const auto pictures = images.search(index, std::nullopt, calibrated(), std::nullopt, false, 200);
    EXPECT_EQ(pictures.size(), 3);
    EXPECT_FALSE(pathsOf(pictures).contains(path(u"clip.mp4"_s)));
    for (const VisualQuery::Match& match : pictures)
        EXPECT_TRUE(match.reasons.isEmpty());

    // The index's order stands among equal scores, and the limit cuts it.
    QStringList indexOrder;
    // The expected order is read back from the index, so the test does not depend on what that
    // order is. Videos are skipped just as the query skips them.
    for (const VisualAsset& asset : index.allAssets()) {
        if (!asset.duration)
            indexOrder.append(asset.path);
    }
    EXPECT_EQ(pathsOf(pictures), indexOrder);
    EXPECT_EQ(pathsOf(images.search(index, std::nullopt, calibrated(), std::nullopt, false, 2)), indexOrder.first(2));
    EXPECT_TRUE(images.search(index, std::nullopt, calibrated(), std::nullopt, false, 0).isEmpty());
    // The path left out is the first in index order, so the rest must follow unchanged.
    EXPECT_EQ(pathsOf(images.search(index, std::nullopt, calibrated(), indexOrder.front(), false, 200)),
              indexOrder.sliced(1));
}

TEST_F(VisualQuerySearchTest, SemanticHitsComeFirstByCalibratedSimilarity)
{
    stored(u"red-car.png"_s, 2024, [](VisualAsset& a) {
        a.colors = {{u"#DD1111"_s, 0.4, u"red"_s}};
        a.labels = {{u"car"_s, 0.9}};
    });
    stored(u"grey-car.png"_s, 2024, [](VisualAsset& a) { a.labels = {{u"car"_s, 0.8}}; });
    // The clip has no "car" label. It stays because it has a hit, which makes up for the missing
    // label, and because it does have the required red.
    stored(u"clip.mp4"_s, 2024, [](VisualAsset& a) {
        a.duration = 100;
        a.colors = {{u"#EE2222"_s, 0.5, u"red"_s}};
    });
    stored(u"tree.png"_s, 2024);

    // A hit holds the path, the time of the matching frame if there is one, and the raw score
    // before calibration.
    const Hits hits{
        {path(u"red-car.png"_s), {path(u"red-car.png"_s), std::nullopt, 0.1f}},
        {path(u"clip.mp4"_s), {path(u"clip.mp4"_s), 75.0, 0.12f}},
        {path(u"tree.png"_s), {path(u"tree.png"_s), std::nullopt, 0.1f}},
    };
    const auto found =
        VisualQuery(u"red car"_s, kIn2025).search(index, hits, calibrated(), std::nullopt, false, 200);
    // grey-car has no red and no hit; the tree has no red, and red is
    // required even with hits.
    ASSERT_EQ(pathsOf(found), QStringList({path(u"clip.mp4"_s), path(u"red-car.png"_s)}));

    // The raw score of 0.1 after calibration, about 0.23.
    const double similarity = 1 / (1 + std::exp(1.2));
    const VisualQuery::Match car = found[1];
    EXPECT_NEAR(car.similarity, similarity, 1e-6);
    // Red gives 0.5 + 0.4, the label gives 0.9, and the similarity counts three times: about 2.49
    // in all.
    EXPECT_NEAR(car.score, 0.9 + 0.9 + 3 * similarity, 1e-5);
    EXPECT_EQ(car.reasons, QStringList({u"≈ 23%"_s, u"red 40%"_s, u"car 90%"_s}));

    // The hit's frame time replaces the evidence's.
    const VisualQuery::Match clip = found[0];
    EXPECT_EQ(clip.time, 75.0);
    EXPECT_EQ(clip.reasons.front(), u"≈ 76% at 1:15"_s);

    // Picture hits keep their raw score as the similarity.
    const Hits pictureHits{{path(u"red-car.png"_s), {path(u"red-car.png"_s), std::nullopt, 0.64f}}};
    const auto byPicture = VisualQuery(QString(), kIn2025)
                               .search(index, pictureHits, calibrated(), std::nullopt, true, 200);
    ASSERT_EQ(pathsOf(byPicture), QStringList{path(u"red-car.png"_s)});
    EXPECT_NEAR(byPicture.front().similarity, 0.64, 1e-6);
    EXPECT_EQ(byPicture.front().reasons, QStringList{u"similar 64%"_s});
}

TEST_F(VisualQuerySearchTest, EqualSimilaritiesRankByScoreThenIndexOrder)
{
    // Enough files that an unstable sort would show.
    for (char letter = 'a'; letter <= 'x'; ++letter) {
        const QString name = QChar::fromLatin1(letter) + u".png"_s;
        // "c" has the same similarity as most others but a more confident label, so its higher
        // score must lift it above them.
        stored(name, 2024, [&](VisualAsset& a) { a.labels = {{u"dog"_s, letter == 'c' ? 0.9 : 0.5}}; });
    }
    Hits hits;
    for (const VisualAsset& asset : index.allAssets())
        hits.insert(asset.path, {asset.path, std::nullopt, 0.2f});
    // The higher raw score must put "d" first although its label is weaker than that of "c". The
    // similarity is compared before the score.
    hits[path(u"d.png"_s)].score = 0.3f;

    const auto found = VisualQuery(u"dog"_s, kIn2025).search(index, hits, calibrated(), std::nullopt, false, 200);
    QStringList expected{path(u"d.png"_s), path(u"c.png"_s)};
    for (const VisualAsset& asset : index.allAssets()) {
        if (!expected.contains(asset.path))
            expected.append(asset.path);
    }
    EXPECT_EQ(pathsOf(found), expected);
}

TEST_F(VisualQuerySearchTest, NoHitAndNoEvidenceDropsTheFile)
{
    stored(u"a.png"_s, 2024);
    stored(u"b.png"_s, 2024);
    // Hits make matching lenient, which alone would let both files through with score 0. The file
    // without a hit must still go, while the other stays on its similarity of about 0.23.
    const Hits hits{{path(u"b.png"_s), {path(u"b.png"_s), std::nullopt, 0.1f}}};
    const auto found = VisualQuery(u"dog"_s, kIn2025).search(index, hits, calibrated(), std::nullopt, false, 200);
    EXPECT_EQ(pathsOf(found), QStringList{path(u"b.png"_s)});
}

TEST_F(VisualQuerySearchTest, RefiningKeepsExactHitsInFrontAndAddsTheWordsEvidence)
{
    const VisualAsset exact = stored(u"exact.png"_s, 2024);
    const VisualAsset dog = stored(u"dog.png"_s, 2024, [](VisualAsset& a) { a.labels = {{u"dog"_s, 0.7}}; });
    const VisualAsset near = stored(u"near.png"_s, 2024);
    const VisualAsset far = stored(u"far.png"_s, 2024);

    // The members are the asset, score, reasons, time, exact flag and similarity. The scores are
    // three times the similarities. The list is deliberately out of order, so refine() has to rank
    // it itself.
    const QList<VisualQuery::Match> byPicture{
        {far, 2.4, {u"similar 80%"_s}, std::nullopt, false, 0.8},
        {dog, 2.1, {u"similar 70%"_s}, std::nullopt, false, 0.7},
        {exact, 3, {u"similar 100%"_s}, std::nullopt, true, 1.0},
        {near, 1.8, {u"similar 60%"_s}, std::nullopt, false, 0.6},
    };

    // A blank phrase asks for nothing, so the list comes back as it was, not even sorted. The last
    // argument is the least similarity at which a hit on the words counts.
    EXPECT_EQ(VisualQuery(u"  "_s, kIn2025).refine(byPicture, index, std::nullopt, calibrated(), 0.02), byPicture);

    // Words whose similarity is below the threshold and no other evidence:
    // only the exact hit stays.
    const Hits weak{{far.path, {far.path, std::nullopt, -0.5f}}, {exact.path, {exact.path, std::nullopt, -0.5f}}};
    const auto weakRefined = VisualQuery(u"лошадь"_s, kIn2025).refine(byPicture, index, weak, calibrated(), 0.02);
    EXPECT_EQ(pathsOf(weakRefined), QStringList{exact.path});

    // "near" is close to the words (0.6 + 0.91 ranks it above the dog's 0.7);
    // "far" has neither the words nor a dog and goes.
    const Hits words{{near.path, {near.path, std::nullopt, 0.13f}}, {dog.path, {dog.path, std::nullopt, -0.5f}}};
    const auto refined = VisualQuery(u"dog"_s, kIn2025).refine(byPicture, index, words, calibrated(), 0.02);
    ASSERT_EQ(pathsOf(refined), QStringList({exact.path, near.path, dog.path}));
    EXPECT_EQ(refined[1].reasons, QStringList({u"similar 60%"_s, u"words ≈ 91%"_s}));
    // The words' similarity moves the match up and adds a reason, but the score from the earlier
    // search is left alone.
    EXPECT_EQ(refined[1].score, 1.8);
    // The dog's hit is below the threshold, so it gives no "words" reason. The label alone keeps
    // the file.
    EXPECT_EQ(refined[2].reasons, QStringList({u"similar 70%"_s, u"dog 70%"_s}));

    // Without the words' hits matching is strict: only the dog is left.
    const auto strict = VisualQuery(u"dog"_s, kIn2025).refine(byPicture, index, std::nullopt, calibrated(), 0.02);
    // The exact flag does not help here: exact.png has no evidence of a dog, and strict matching
    // drops it like the others.
    EXPECT_EQ(pathsOf(strict), QStringList{dog.path});
}

} // namespace
} // namespace tarnwick
