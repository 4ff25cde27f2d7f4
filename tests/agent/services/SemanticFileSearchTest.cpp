/*
 * Runs searchFiles against a real index file in a temporary home, with a tiny model or with none.
 * The add helper stores a picture and, if asked, a vector built to reach a chosen score; the
 * search helper reduces the answer to file names so that order and content can be compared at
 * once. An answer joins two parts: what the visual query finds, best first, and then files whose
 * names hold the words, in path order. The limit cuts the joined list, except for a blank
 * description.
 */
#include "agent/services/SemanticFileSearch.h"

#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticMatch.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Swatch = VisualAsset::Swatch;

// The tiny model installed as the base model, its encoder the search's; an
// index the test writes through its own code.
class SemanticFileSearchTest : public test::TempHomeTest {
protected:
    // The encoder is prepared first because add() reads its manifest and embeds the phrase before
    // a search has run.
    SemanticFileSearchTest() { counted.encoder->prepare(); }

    EncoderSource model()
    {
        return [encoder = counted.encoder] { return SemanticMatch::availableEncoder(encoder); };
    }
    static EncoderSource noModel()
    {
        // A null encoder is how a source says that there is no model.
        return [] { return std::shared_ptr<SemanticEncoder>(); };
    }

    // An indexed picture; with `score`, a vector whose similarity to the
    // phrase makes the visual query score it so (three times the model's
    // calibrated probability, as the query weighs a semantic hit).
    void add(const QString& name, const QString& phrase, std::optional<double> score, QList<Swatch> colours = {})
    {
        VisualAsset asset;
        asset.path = temp / name;
        asset.width = 640;
        asset.height = 480;
        asset.colors = std::move(colours);
        index.store(asset);
        // Without a vector the picture can be found by its colours or its name alone.
        if (!score)
            return;
        const SemanticModel::Manifest& manifest = counted.encoder->manifest();
        // The score must lie between 0 and 3, both excluded, or the logarithm below has no finite
        // value. A score of 0.9 gives the probability 0.3 and log(0.3 / 0.7), about -0.847; taking
        // off the bias and dividing by the scale turns that into the similarity.
        const double probability = *score / 3;
        const double similarity =
            (std::log(probability / (1 - probability)) - manifest.logitBias) / manifest.logitScale;
        // The vector is placed relative to the embedding of this phrase, so the score holds just
        // for a search with the same phrase. It is stored under the key of the model that made it.
        index.setVectors(asset.path, {{std::nullopt, test::scoring(counted.encoder->embedText(phrase), similarity)}},
                         manifest.key());
    }

    QStringList search(const QString& description, qsizetype limit, const EncoderSource& encoder)
    {
        QStringList names;
        for (const QUrl& file : searchFiles(description, index, limit, encoder))
            names.append(file.fileName());
        return names;
    }

    static inline const QList<Swatch> kRed{{u"#E01010"_s, 0.6, u"red"_s}};

    test::CountedEncoder counted;
    // The path needs temp, which is inherited and therefore built before this member.
    VisualIndex index{temp / u"visual-index.sqlite"_s};
};

TEST_F(SemanticFileSearchTest, ABlankDescriptionFindsEveryIndexedFileBeyondTheLimit)
{
    add(u"one.jpg"_s, {}, std::nullopt);
    add(u"two.jpg"_s, {}, std::nullopt);
    add(u"three.jpg"_s, {}, std::nullopt);
    QStringList all = search(u"  \n\t "_s, 1, model());
    // Sorted because the case is about which files come back, not their order.
    all.sort();
    EXPECT_EQ(all, (QStringList{u"one.jpg"_s, u"three.jpg"_s, u"two.jpg"_s}));
}

TEST_F(SemanticFileSearchTest, TheQueryKeepsWhatScoresHalfOrMoreBestFirst)
{
    const QString phrase = u"car at night"_s;
    // 0.45 and 0.55 lie on either side of the half. The names share no word with the phrase, so a
    // name match cannot bring the low one back.
    add(u"p-low.jpg"_s, phrase, 0.45);
    add(u"p-high.jpg"_s, phrase, 0.55);
    add(u"p-best.jpg"_s, phrase, 0.9);
    add(u"p-none.jpg"_s, phrase, std::nullopt);
    EXPECT_EQ(search(u" car at night "_s, 300, model()), (QStringList{u"p-best.jpg"_s, u"p-high.jpg"_s}));
    EXPECT_EQ(search(phrase, 1, model()), QStringList{u"p-best.jpg"_s});
    EXPECT_EQ(counted.pictures(), 0) << "a phrase search embeds no picture";
}

TEST_F(SemanticFileSearchTest, NamesAddWhatTheQueryLeftOutOnceAndInPathOrder)
{
    const QString phrase = u"red car at night"_s;
    // Red and near the phrase; its name holds the words too.
    add(u"red car night 0.jpg"_s, phrase, 0.9, kRed);
    add(u"p-red.jpg"_s, phrase, 1.5, kRed);
    // Named, but not red: the query requires the colour.
    add(u"red_car_night_2.jpg"_s, phrase, 1.5);
    add(u"Red-Car-Night-1.jpg"_s, phrase, std::nullopt);
    // Not every word in the name; not red either.
    add(u"red car.jpg"_s, phrase, std::nullopt);
    // The picture that matches by look and by name is listed once, among the query's hits. The
    // names match without "at", which is too short to count, and whatever their case or
    // separators.
    EXPECT_EQ(search(phrase, 300, model()), (QStringList{u"p-red.jpg"_s, u"red car night 0.jpg"_s,
                                                         u"Red-Car-Night-1.jpg"_s, u"red_car_night_2.jpg"_s}));
    // The limit applies after joining: two hits of the query leave room for one name.
    EXPECT_EQ(search(phrase, 3, model()),
              (QStringList{u"p-red.jpg"_s, u"red car night 0.jpg"_s, u"Red-Car-Night-1.jpg"_s}));
}

TEST_F(SemanticFileSearchTest, WithoutAModelTheOtherCriteriaAndTheNamesStillAnswer)
{
    const QString phrase = u"red"_s;
    add(u"poppy.jpg"_s, phrase, 0.9, kRed);
    add(u"sky.jpg"_s, phrase, 0.9);
    add(u"redwood.jpg"_s, phrase, std::nullopt);
    // The colour finds poppy.jpg and the name finds redwood.jpg, where "red" is just the start of
    // a longer word.
    EXPECT_EQ(search(phrase, 300, noModel()), (QStringList{u"poppy.jpg"_s, u"redwood.jpg"_s}));
    EXPECT_EQ(search(phrase, 300, model()), (QStringList{u"poppy.jpg"_s, u"redwood.jpg"_s}))
        << "sky.jpg is near the phrase but not red";
}

TEST_F(SemanticFileSearchTest, WordsOfOneOrTwoLettersNameNothing)
{
    // Each word is too short to be looked for in names, so the two files named with these very
    // words stay out and the vector alone decides.
    const QString phrase = u"a to of"_s;
    add(u"p-near.jpg"_s, phrase, 0.9);
    add(u"a to of.jpg"_s, phrase, std::nullopt);
    add(u"to_of_a.jpg"_s, phrase, std::nullopt);
    EXPECT_EQ(search(phrase, 300, model()), QStringList{u"p-near.jpg"_s});
}

} // namespace
} // namespace tarnwick::Agent
