/*
 * Runs matchFiles over real pictures and videos in a temporary home and checks both which files
 * come back and how many pictures had to be embedded for it. The fixture embeds the phrase once
 * with the tiny model and builds a picture tower around that vector, so a test decides by colour
 * whether a file should match. A test wraps the tower in a counting encoder, may put vectors into
 * the index under the encoder's manifest key, and hands both over through services().
 */
#include "search/semantic/SemanticMatch.h"

#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticModelFolder.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarnwick::SemanticMatch {
namespace {

using namespace Qt::StringLiterals;

// A text tower that fails every phrase.
class FailingText final : public EmbeddingBackend {
public:
    QList<Input> inputs() const override
    {
        return {Input{"input_ids", Input::Kind::multiArray, {}, ArrayConstraint{ElementType::int32, {1, 8}}}};
    }
    QStringList outputs() const override { return {"text_embeds"}; }
    // The declared input and output look ordinary, so the failure comes when a phrase is run, not
    // when the tower is made.
    Prediction predict(const Features&) const override { throw std::runtime_error("no phrase today"); }
};

class SemanticMatchTest : public test::TempHomeTest {
protected:
    SemanticMatchTest()
    {
        // The phrase's embedding by the tiny model, and a picture tower that
        // answers it for blue pictures and its opposite for others.
        test::CountedEncoder probe;
        probe.encoder->prepare();
        query = probe.encoder->embedText(kPhrase);
        std::vector<float> opposite = query;
        // Negating every component flips the sign of a dot product with the phrase, so a picture
        // that is not blue scores as far below zero as a blue one scores above it.
        for (float& value : opposite)
            value = -value;
        blueFinder = std::make_shared<test::BlueFinder>(query, opposite);
    }

    QUrl picture(const QString& name, QColor colour)
    {
        const QString path = temp / name;
        QFile file(path);
        // EXPECT is used because this helper returns a value, and the ASSERT macros need a void
        // function.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(test::solidPicture(16, 16, colour, "png")) > 0);
        return fileURL(path);
    }

    // The lambda holds its own shared pointer, so the encoder lives as long as the services do,
    // and its availability is judged anew at each call. The index is lent by address from the
    // fixture.
    Services services(const std::shared_ptr<SemanticEncoder>& encoder, const CancelFlag* cancel = nullptr)
    {
        Services given;
        given.encoder = [encoder] { return availableEncoder(encoder); };
        given.index = &index;
        given.cancel = cancel;
        return given;
    }

    // Stores one vector for the file, made from the phrase's vector to give the wanted score. The
    // model key must be that of the encoder used for matching.
    void storeScoring(const QUrl& file, double score, const QString& model)
    {
        index.setVectors(VisualIndex::indexPath(file), {{std::nullopt, test::scoring(query, score)}}, model);
    }

    static inline const QString kPhrase = u"red car"_s;
    std::vector<float> query;
    std::shared_ptr<test::BlueFinder> blueFinder;
    // temp belongs to the base class and so exists before this initializer runs.
    VisualIndex index{temp / u"index.sqlite"_s};
};

TEST_F(SemanticMatchTest, WithoutTheModelThereIsNoMatcherAndNothingMatches)
{
    // Only the base model is installed here; the large one is not.
    const auto missing = SemanticEncoder::create(SemanticModel::so400m());
    EXPECT_FALSE(availableEncoder(missing));
    // The picture is blue and the wanted chance tiny, so a high bar cannot be what keeps the
    // answer empty.
    EXPECT_TRUE(matchFiles({picture(u"blue.png"_s, Qt::blue)}, kPhrase, kBudget, 0.0001, services(missing)).isEmpty());
    const auto tooOld = availableEncoder(test::CountedEncoder().encoder, [] { return qint64(0); });
    EXPECT_FALSE(tooOld) << "a system older than the model's";

    EXPECT_TRUE(semanticMatcher()) << "the base model is installed in this home";
    {
        test::TempHome empty;
        EXPECT_FALSE(semanticMatcher()) << "nothing installed in this home";
    }
    // The shared encoders go with the homes they read.
    for (const SemanticModel::Manifest& model : SemanticModel::catalog())
        SemanticEncoder::release(model);
}

TEST_F(SemanticMatchTest, StoredFilesAreAnsweredByTheirVectorsWithoutEmbeddingInInputOrder)
{
    test::CountedEncoder counted(blueFinder);
    const QString model = counted.encoder->manifest().key();
    QList<QUrl> files;
    QList<QUrl> expected;
    for (int file = 0; file < 10; ++file) {
        // Alternately 0.10 and 0.11: under the base model's calibration the
        // bar for a chance of 0.25 lies between them.
        const double score = file % 2 == 0 ? 0.10 : 0.11;
        // The pictures are red, which the tower would answer with the opposite vector, so a match
        // here has to come from the stored score.
        files.append(picture(u"stored%1.png"_s.arg(file), Qt::red));
        storeScoring(files.last(), score, model);
        if (file % 2 == 1)
            expected.prepend(files.last());
    }
    // Files 0 to 9 become 9 to 0, and prepending gave the expected 9, 7, 5, 3, 1. An answer in the
    // order of storing would fail.
    std::reverse(files.begin(), files.end());
    EXPECT_EQ(matchFiles(files, kPhrase, kBudget, kProbability, services(counted.encoder)), expected);
    EXPECT_EQ(counted.pictures(), 0) << "stored files are not embedded";
}

TEST_F(SemanticMatchTest, OnlyTheBudgetOfUnstoredFilesIsEmbedded)
{
    test::CountedEncoder counted(blueFinder);
    QList<QUrl> files;
    for (int file = 0; file < 500; ++file)
        files.append(picture(u"blue%1.png"_s.arg(file), Qt::blue));
    const QList<QUrl> matched = matchFiles(files, kPhrase, kBudget, kProbability, services(counted.encoder));
    // All 500 are blue and would match, so the 100 missing ones show that files beyond the budget
    // are left out, and that the budget is spent from the front of the list.
    EXPECT_EQ(matched, files.mid(0, 400));
    EXPECT_EQ(counted.pictures(), 400);
}

TEST_F(SemanticMatchTest, ALinkMatchesThroughItsTargetAndComesBackAsGiven)
{
    test::CountedEncoder counted(blueFinder);
    const QUrl target = picture(u"target.png"_s, Qt::red);
    storeScoring(target, 0.5, counted.encoder->manifest().key());
    const QString link = temp / u"link.png"_s;
    ASSERT_TRUE(QFile::link(localPath(target), link));
    const QUrl unstored = picture(u"plain.png"_s, Qt::red);
    // The target's vector is found through the link, but the answer is the link's own URL, and a
    // file given twice is answered twice.
    EXPECT_EQ(matchFiles({fileURL(link), unstored, fileURL(link)}, kPhrase, kBudget, kProbability,
                         services(counted.encoder)),
              (QList<QUrl>{fileURL(link), fileURL(link)}));
    EXPECT_EQ(counted.pictures(), 1) << "only the unstored picture";
}

TEST_F(SemanticMatchTest, AVideoStopsAtItsFirstMatchingFrame)
{
    test::CountedEncoder counted(blueFinder);
    // A red shot sampled at its middle, then a blue one of 30 s sampled four
    // times: the first blue frame ends the search.
    const QString path = temp / u"red then blue.mp4"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(path, {"-f", "lavfi", "-i", "color=c=red:s=64x36:r=10:d=4", "-f", "lavfi", "-i",
                                            "color=c=blue:s=64x36:r=10:d=30", "-filter_complex", "concat=n=2",
                                            "-pix_fmt", "yuv420p"}));
    EXPECT_EQ(matchFiles({fileURL(path)}, kPhrase, kBudget, kProbability, services(counted.encoder)),
              QList<QUrl>{fileURL(path)});
    // One red frame and one blue. Sampling to the end would have made five, one from the red shot
    // and four from the blue.
    EXPECT_EQ(counted.pictures(), 2);
}

TEST_F(SemanticMatchTest, APhraseThatCannotBeEmbeddedMatchesNothing)
{
    test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
    const auto failing = SemanticEncoder::create(SemanticModel::base(), Clock::system(),
                                                 [this](const QUrl&, const EmbeddingBackend::Tower& tower)
                                                     -> std::shared_ptr<const EmbeddingBackend> {
                                                     if (tower.role == EmbeddingBackend::Tower::Role::image)
                                                         return blueFinder;
                                                     return std::make_shared<FailingText>();
                                                 });
    const QUrl stored = picture(u"stored.png"_s, Qt::blue);
    // A stored 0.9 is far above the 0.11 that matches in another test, so the file would be found
    // if the phrase had a vector. The text tower's exception must not leave matchFiles either.
    storeScoring(stored, 0.9, failing->manifest().key());
    EXPECT_TRUE(matchFiles({stored}, kPhrase, kBudget, kProbability, services(failing)).isEmpty());
}

TEST_F(SemanticMatchTest, ACancelStopsWithinOneFrameAndAnswersNothing)
{
    test::CountedEncoder counted(blueFinder);
    const QString path = temp / u"long.mp4"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(path, {"-f", "lavfi", "-i", "color=c=red:s=64x36:r=4:d=20", "-pix_fmt",
                                            "yuv420p"}));
    const QUrl blue = picture(u"blue.png"_s, Qt::blue);
    CancelFlag cancel;
    // Loading is finished before the hook is set, so the cancel comes with the first frame's
    // embedding.
    counted.encoder->prepare();
    counted.counted->before = [&] { cancel.cancel(); };
    EXPECT_TRUE(matchFiles({fileURL(path), blue}, kPhrase, kBudget, kProbability, services(counted.encoder, &cancel))
                    .isEmpty());
    // The frame under way is still counted. The blue picture behind the video would match, yet it
    // is not reached.
    EXPECT_EQ(counted.pictures(), 1);
}

} // namespace
} // namespace tarnwick::SemanticMatch
