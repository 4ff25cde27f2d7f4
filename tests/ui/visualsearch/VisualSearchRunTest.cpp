/*
 * Drives VisualSearchState against a real index, settings store and indexing job in a temporary
 * home, and checks what a search shows, remembers and drops. The tests fill the index through the
 * fixture, set words or name a file, and then spin the event loop until the state stops searching,
 * because the work is done in the shared pool and the answer comes back through the loop. The
 * semantic cases install a tiny model first, so that similarities are known beforehand. The last
 * test builds a model with hand-set weights and takes it through download, indexing, labelling and
 * search.
 */
#include "ui/visualsearch/VisualSearchState.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticInstaller.h"
#include "search/files/DocumentFixtures.h"
#include "support/EventLoop.h"
#include "support/HeldWorkPool.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"
#include "ui/visualsearch/VisualSearchResults.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

// A view's state over a real index and settings store under a temporary
// home; its own indexing job over that index.
class VisualSearchRunTest : public test::TempHomeTest {
protected:
    // The body runs before the members are destroyed, so the index is still open while the pool
    // drains.
    ~VisualSearchRunTest() override
    {
        // A dropped search may still be reading the fixture's index.
        workPool().waitForDone();
        // The encoder is reached through static calls and not through the fixture, so a model
        // installed by one test is let go here, before the next test starts with a home of its
        // own.
        SemanticEncoder::release(SemanticModel::base());
    }

    // The result points at the fixture's members, so a state made from it must go before the
    // fixture does; the tests keep theirs as locals. The clock stands still at noon on 15 June
    // 2025, so nothing read from it differs between runs.
    VisualSearchState::Services services()
    {
        VisualSearchState::Services made;
        made.index = &index;
        made.job = &job;
        made.settings = &defaults;
        made.now = [] { return QDateTime(QDate(2025, 6, 15), QTime(12, 0)); };
        return made;
    }

    // Writes a row to the index without making a file on disk. The shape runs after the defaults
    // are filled in and before the row is stored, so it can add colours or a duration and can also
    // replace a default.
    VisualAsset stored(const QString& name, const std::function<void(VisualAsset&)>& shape = {})
    {
        VisualAsset asset;
        asset.path = temp / name;
        asset.mtime = 1000;
        asset.size = 1000;
        asset.width = 1200;
        asset.height = 800;
        // An empty std::function throws when called, so a test that passes no shape must skip
        // this.
        if (shape)
            shape(asset);
        index.store(asset);
        return asset;
    }

    // Keeps the order of the matches, so a test can check the ranking as well as the set. A path
    // "/a/b/red.png" gives "red.png"; one without a slash stays whole, since -1 + 1 starts at 0.
    static QStringList paths(const VisualSearchState& state)
    {
        QStringList found;
        for (const VisualQuery::Match& match : state.matches())
            found.append(match.asset.path.mid(match.asset.path.lastIndexOf(u'/') + 1));
        return found;
    }

    // Also true at once when no search was started, so it shows that nothing is pending and not
    // that a search ran.
    bool settled(const VisualSearchState& state)
    {
        return test::spinUntil([&] { return !state.searching(); });
    }

    // The tiny model installed as the base model, which then is the chosen
    // one; the unit vector its text tower gives the phrase.
    std::vector<float> installModelFor(const QString& phrase)
    {
        // The files must be in place before the encoder is asked for and prepared. Tests give the
        // returned vector to a stored file, which makes that file a perfect hit for the phrase.
        test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
        const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::current();
        encoder->prepare();
        return encoder->embedText(phrase);
    }

    // The order of these three matters: the job takes the address of the index, so the index is
    // built before it and destroyed after it.
    Defaults defaults{temp / u"defaults.json"_s};
    VisualIndex index{temp / u"visual-index.sqlite"_s};
    // A lambda called on the spot fills in the services within the initializer. Only the index is
    // set; the other services keep their defaults.
    VisualIndexJob job{[this] {
        VisualIndexJob::Services services;
        services.index = &index;
        return services;
    }()};
};

// Covers spaces, other white space, and real words that leave no criterion once parsed. The stored
// red file gives a search something to find, so the test does not rest on an empty index.
TEST_F(VisualSearchRunTest, WordsThatAskForNothingRunNothingAndRecordNothing)
{
    stored(u"red.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.9, u"red"_s}}; });
    VisualSearchState state(services());
    // One state serves the three phrases, so the last history check also covers the two before it.
    for (const QString& words : {u"   "_s, u"\t \n"_s, u"the of"_s}) {
        state.setQuery(words);
        state.run();
        EXPECT_FALSE(state.searching()) << words.toStdString();
        EXPECT_TRUE(state.matches().isEmpty()) << words.toStdString();
        EXPECT_TRUE(state.history().isEmpty()) << words.toStdString();
    }
}

// Phrases that differ only in case and spacing share one entry, which moves to the front and takes
// the newest spelling, with runs of spaces reduced to one.
TEST_F(VisualSearchRunTest, TheHistoryKeepsOneSpellingOfAPhraseNewestFirstAndAtMostEight)
{
    VisualSearchState state(services());
    state.setQuery(u"red car 2021"_s);
    state.run();
    state.setQuery(u"blue sky"_s);
    state.run();
    state.setQuery(u"Red   Car 2021"_s);
    state.run();
    EXPECT_EQ(state.history(), (QStringList{u"Red Car 2021"_s, u"blue sky"_s}));
    // The stored form is a single text with one phrase per line, in the same order as the list.
    EXPECT_EQ(defaults.text(VisualSearchState::kHistoryKey), u"Red Car 2021\nblue sky"_s);

    // Seven more phrases, 2010 to 2016, on top of the two already there make nine. The limit keeps
    // eight, so "blue sky" falls out and "Red Car 2021" becomes the last.
    for (int year = 2010; year < 2017; ++year) {
        state.setQuery(u"red %1"_s.arg(year));
        state.run();
    }
    const QStringList history = state.history();
    ASSERT_EQ(history.size(), VisualSearchState::kHistoryLimit);
    EXPECT_EQ(history.first(), u"red 2016"_s);
    EXPECT_EQ(history.last(), u"Red Car 2021"_s);
    EXPECT_FALSE(history.contains(u"blue sky"_s)) << "the ninth phrase dropped the oldest";
    // The history was read without waiting, since run() records the phrase before its search has
    // answered. The last search is let finish here before the state goes.
    EXPECT_TRUE(settled(state));
}

// The word "red" is parsed into a colour, and that colour decides what is listed: blue.png is
// missing from the result, not just ranked lower.
TEST_F(VisualSearchRunTest, WithoutAModelTheIndexAloneRanksTheParsedWords)
{
    stored(u"red car.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.8, u"red"_s}}; });
    stored(u"blue.png"_s, [](VisualAsset& a) { a.colors = {{u"#2040E0"_s, 0.8, u"blue"_s}}; });
    VisualSearchState state(services());
    state.setQuery(u"red"_s);
    {
        // Held in the pool's queue: a quick search could be over already.
        test::HeldWorkPool held;
        state.run();
        EXPECT_TRUE(state.searching());
    }
    // This wait has to stand outside the block, because the search cannot get on while the pool is
    // held.
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"red car.png"_s});
    EXPECT_FALSE(state.usedSemantic());
    EXPECT_EQ(state.parsed().colors, QStringList{u"red"_s});
    // The results model must agree with the matches, as it is a second way to read the same
    // answer.
    EXPECT_EQ(state.results().rowCount(), 1);
}

// Both files have the same size and dates and no colours; only one has a vector, so the vector
// alone can put it first.
TEST_F(VisualSearchRunTest, WithTheModelReadyThePhraseHitsRankAndAreMarkedSemantic)
{
    const std::vector<float> sunset = installModelFor(u"sunset"_s);
    stored(u"described.png"_s);
    stored(u"plain.png"_s);
    // Vectors are filed under a model's key, so this must be the key of the model that embeds the
    // phrase.
    index.setVectors(temp / u"described.png"_s, {{std::nullopt, sunset}}, SemanticModel::base().key());
    VisualSearchState state(services());
    state.setQuery(u"sunset"_s);
    state.run();
    ASSERT_TRUE(settled(state));
    EXPECT_TRUE(state.usedSemantic());
    ASSERT_FALSE(state.matches().isEmpty());
    // Only the first place is checked, which leaves open whether plain.png is listed after it.
    EXPECT_EQ(paths(state).first(), u"described.png"_s);
    // The stored vector is the phrase's own, and a unit vector scores 1 against itself, so the
    // bound tells a true hit from one that is merely the better of two.
    EXPECT_GT(state.matches().first().similarity, 0.9);
}

// Replaces the ranking step with one that blocks for "red" and passes "blue" straight through,
// which fixes the order of the two answers without relying on timing.
TEST_F(VisualSearchRunTest, ANewerWordsSearchWinsOverASlowerOlderOne)
{
    stored(u"red.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.8, u"red"_s}}; });
    stored(u"blue.png"_s, [](VisualAsset& a) { a.colors = {{u"#2040E0"_s, 0.8, u"blue"_s}}; });
    // The ranking lambda holds these by reference, so the held search must be released and
    // finished before the test returns.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    VisualSearchState::Services held = services();
    held.ranking = [&](const VisualQuery& query, VisualIndex& rows,
                       const std::optional<QHash<QString, VectorSet::Hit>>& hits,
                       const SemanticModel::Manifest& manifest) {
        // The older search ranks only once the newer one has been shown.
        if (query.colors == QStringList{u"red"_s}) {
            // The predicate covers both a spurious wake-up and a release that came before the wait
            // began. The older search keeps its pool thread meanwhile, so the newer one finishes
            // on another.
            std::unique_lock wait(lock);
            released.wait(wait, [&] { return release; });
        }
        return query.search(rows, hits, manifest, std::nullopt, false, 200);
    };
    VisualSearchState state(held);
    state.setQuery(u"red"_s);
    state.run();
    state.setQuery(u"blue"_s);
    state.run();
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"blue.png"_s});
    {
        // Setting the flag under the lock keeps the waiting thread from checking it, missing the
        // notification and then sleeping for good.
        const std::lock_guard guard(lock);
        release = true;
    }
    released.notify_all();
    // The dropped search has ended and its answer has come back.
    workPool().waitForDone();
    // The pool being done only means the work has ended. The loop must still turn for the late
    // answer to reach the state; without it the next check would pass before anything could go
    // wrong.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(paths(state), QStringList{u"blue.png"_s}) << "the stale answer is dropped";
    EXPECT_FALSE(state.searching());
}

// The words are cleared before the event loop turns again, so the answer cannot have been shown
// already, however quickly the pool worked.
TEST_F(VisualSearchRunTest, ClearingTheWordsDropsTheRunningSearchesAnswer)
{
    stored(u"red.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.8, u"red"_s}}; });
    VisualSearchState state(services());
    state.setQuery(u"red"_s);
    state.run();
    state.clearWords();
    EXPECT_FALSE(state.searching());
    // The dropped search has ended and its answer has come back.
    workPool().waitForDone();
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(state.matches().isEmpty());
    EXPECT_TRUE(state.query().isEmpty());
    // The parsed form must go with the words, or the state would still claim a colour that nobody
    // typed.
    EXPECT_FALSE(state.parsed().hasCriteria());
}

// The sample's own vector would score 1 and come first, so its absence shows that it is left out
// on purpose. Of the other two, 0.8 is listed and 0.2 is not, so a lower bound lies between them.
TEST_F(VisualSearchRunTest, FindSimilarListsTheNeighboursButNeverTheFileItself)
{
    const std::vector<float> along = installModelFor(u"red"_s);
    const QString key = SemanticModel::base().key();
    stored(u"sample.png"_s);
    stored(u"near.png"_s);
    stored(u"far.png"_s);
    index.setVectors(temp / u"sample.png"_s, {{std::nullopt, along}}, key);
    index.setVectors(temp / u"near.png"_s, {{std::nullopt, test::scoring(along, 0.8)}}, key);
    index.setVectors(temp / u"far.png"_s, {{std::nullopt, test::scoring(along, 0.2)}}, key);
    VisualSearchState state(services());
    // Words are set first to show that findSimilar clears them, and does so before its search has
    // ended.
    state.setQuery(u"blue"_s);
    state.findSimilar(fileURL(temp / u"sample.png"_s));
    EXPECT_TRUE(state.query().isEmpty());
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"near.png"_s});
    EXPECT_EQ(state.similarTo(), fileURL(temp / u"sample.png"_s));
    EXPECT_EQ(state.imageNote(), std::nullopt);
    // Vectors did rank this list, yet the flag stays false: it reports on a search by phrase.
    EXPECT_FALSE(state.usedSemantic());
}

// With a model installed the search does run, but the sample has no vector to compare with. The
// outcome is an empty list and a note, and the note names the file without its folder.
TEST_F(VisualSearchRunTest, FindSimilarOfAFileWithoutAVectorSaysItIsNotDescribedYet)
{
    installModelFor(u"red"_s);
    stored(u"undescribed.png"_s);
    VisualSearchState state(services());
    state.findSimilar(fileURL(temp / u"undescribed.png"_s));
    ASSERT_TRUE(settled(state));
    EXPECT_TRUE(state.matches().isEmpty());
    ASSERT_TRUE(state.imageNote());
    EXPECT_TRUE(state.imageNote()->startsWith(u"“undescribed.png” isn’t described by the model yet"_s))
        << state.imageNote()->toStdString();
}

// Without a model the call leaves its note at once and starts nothing. The earlier words, matches
// and empty sample stay as they were, so a refused request costs the user nothing on screen.
TEST_F(VisualSearchRunTest, FindSimilarWithoutAnInstalledModelOnlySaysSo)
{
    stored(u"red.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.8, u"red"_s}}; });
    VisualSearchState state(services());
    state.setQuery(u"red"_s);
    state.run();
    ASSERT_TRUE(settled(state));
    state.findSimilar(fileURL(temp / u"red.png"_s));
    ASSERT_TRUE(state.imageNote());
    EXPECT_TRUE(state.imageNote()->startsWith(u"Find Similar"_s)) << state.imageNote()->toStdString();
    EXPECT_EQ(state.similarTo(), std::nullopt);
    EXPECT_EQ(state.query(), u"red"_s);
    EXPECT_EQ(paths(state), QStringList{u"red.png"_s});
}

// The settings hold a word while the state holds a number: 1 is stored as "images" and 2 as
// "videos". "photos" is neither, so it reads as 0, which lists both files.
TEST_F(VisualSearchRunTest, TheMediaChoiceRepeatsWhatIsShownAndAnUnknownWordReadsAsAll)
{
    stored(u"red.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.8, u"red"_s}}; });
    stored(u"red.mp4"_s, [](VisualAsset& a) {
        a.colors = {{u"#E02020"_s, 0.8, u"red"_s}};
        a.duration = 12;
    });
    defaults.set(VisualSearchState::kMediaKey, u"photos"_s);
    VisualSearchState state(services());
    EXPECT_EQ(state.mediaSelection(), 0);
    state.setQuery(u"red"_s);
    state.run();
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state).size(), 2);

    // No run() follows: the setter stores the choice and repeats the search itself.
    state.setMediaSelection(2);
    EXPECT_EQ(defaults.text(VisualSearchState::kMediaKey), u"videos"_s);
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"red.mp4"_s});

    // Blank words and no picture: the choice is stored, nothing runs.
    state.clearWords();
    // The generation is compared because searching() would also be false if a quick search had
    // started and ended.
    const qint64 generation = state.runGeneration();
    state.setMediaSelection(1);
    EXPECT_EQ(state.runGeneration(), generation);
    EXPECT_EQ(defaults.text(VisualSearchState::kMediaKey), u"images"_s);
}

// The list runs by falling similarity, 0.8 for near.png before 0.7 for near.mp4. Narrowing to
// videos leaves the second alone, and the sample stays a picture even though pictures are no
// longer listed.
TEST_F(VisualSearchRunTest, TheMediaChoiceRepeatsFindSimilarForTheSameFile)
{
    const std::vector<float> along = installModelFor(u"red"_s);
    const QString key = SemanticModel::base().key();
    stored(u"sample.png"_s);
    stored(u"near.png"_s);
    stored(u"near.mp4"_s, [](VisualAsset& a) { a.duration = 5; });
    index.setVectors(temp / u"sample.png"_s, {{std::nullopt, along}}, key);
    index.setVectors(temp / u"near.png"_s, {{std::nullopt, test::scoring(along, 0.8)}}, key);
    index.setVectors(temp / u"near.mp4"_s, {{std::nullopt, test::scoring(along, 0.7)}}, key);
    VisualSearchState state(services());
    state.findSimilar(fileURL(temp / u"sample.png"_s));
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), (QStringList{u"near.png"_s, u"near.mp4"_s}));
    state.setMediaSelection(2);
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"near.mp4"_s});
    EXPECT_EQ(state.similarTo(), fileURL(temp / u"sample.png"_s));
}

TEST_F(VisualSearchRunTest, TheEndOfAnIndexingJobRunsTypedWordsAgain)
{
    // The folder is empty, so the new run is brought on by the end of the job and not by any file
    // it added.
    temp.folder(u"Pictures"_s);
    // Two states listen to the same job, one with words typed and one without, so a single pass
    // shows both outcomes.
    VisualSearchState typed(services());
    VisualSearchState empty(services());
    typed.setQuery(u"sunset"_s);
    const qint64 before = typed.runGeneration();
    const qint64 emptyBefore = empty.runGeneration();
    job.start({fileURL(temp / u"Pictures"_s)});
    ASSERT_TRUE(test::spinUntil([&] { return !job.running() && typed.runGeneration() == before + 1; }));
    // The words were typed but never run by hand; the repeated run is what records them.
    EXPECT_EQ(typed.history(), QStringList{u"sunset"_s});
    EXPECT_EQ(empty.runGeneration(), emptyBefore) << "nothing typed, nothing run";
}

// A tiny model built to know two things: its picture tower sees how much
// redder than blue a picture is, and its text tower maps the word "car" to
// red and "boat" to blue. Everything else in both towers passes its input
// through or gives nothing, so a picture's embedding is the same direction
// as its word's, and any other picture or phrase lies across both.
test::TinySigLip carsAreRedBoatsAreBlue()
{
    // The sizes decide the tensor shapes, so they are settled before the model is built from them.
    test::TinySigLip::Shape shape = test::baseLengthShape();
    // "a photo of car", the label's phrase, fits whole.
    shape.context = 24;
    test::TinySigLip model(shape);
    // Fills a whole tensor with one value. The name is looked up with at(), so it has to be one
    // the model already has.
    const auto set = [](test::TinySigLip::Tensors& tensors, const QString& name, float value) {
        std::fill(tensors.at(name).values.begin(), tensors.at(name).values.end(), value);
    };
    // Row i of a [rows, columns] weight is the unit along i, for the first
    // `count` rows; the rest nothing.
    const auto passing = [](test::TinySigLip::Tensors& tensors, const QString& name, qint64 count, qint64 offset = 0) {
        // Only the ones are written, so the tensor must have been zeroed beforehand. The offset
        // moves the square down: with 4 columns, row 1 at offset 8 lands on value (8 + 1) * 4 + 1
        // = 37.
        test::TinySigLip::Tensor& weight = tensors.at(name);
        const qint64 columns = weight.shape[1];
        for (qint64 row = 0; row < count; ++row)
            weight.values[size_t((offset + row) * columns + row)] = 1;
    };
    const qint64 width = shape.width;
    for (auto [tensors, prefix] : {std::pair{&model.vision, u"vision_model."_s}, std::pair{&model.text, u"text_model."_s}}) {
        // A block adds the outputs of its attention and its MLP to its input. With the last
        // weights of both at zero it adds nothing, and the tokens come out as they went in.
        for (qint64 layer = 0; layer < shape.layers; ++layer) {
            const QString block = prefix + u"encoder.layers.%1."_s.arg(layer);
            for (const char* part : {"self_attn.out_proj.weight", "self_attn.out_proj.bias", "mlp.fc2.weight", "mlp.fc2.bias"})
                set(*tensors, block + QLatin1StringView(part), 0);
        }
        set(*tensors, prefix + u"embeddings.position_embedding.weight"_s, 0);
    }
    // Pictures: channel 0 the mean red less the mean blue of a patch,
    // channel 1 its opposite; normed, a token is ±(1, −1, 0…) times a scale.
    test::TinySigLip::Tensor& patches = model.vision.at(u"vision_model.embeddings.patch_embedding.weight"_s);
    // Green and the channels from 2 up keep these zeros, so they have no say in the embedding.
    std::fill(patches.values.begin(), patches.values.end(), 0.0f);
    const qint64 area = shape.patch * shape.patch;
    // The weight is laid out by output channel, then colour, then pixel: with a 2 by 2 patch,
    // channel 1 starts at 12 and its blue part at 20. Dividing by the area turns the sum into a
    // mean, so red at 0.5 and blue at -0.5 give 1 and -1.
    for (qint64 i = 0; i < area; ++i) {
        patches.values[size_t(0 * 3 * area + 0 * area + i)] = 1.0f / float(area);
        patches.values[size_t(0 * 3 * area + 2 * area + i)] = -1.0f / float(area);
        patches.values[size_t(1 * 3 * area + 0 * area + i)] = -1.0f / float(area);
        // The two channels are opposites, so a token sums to zero. Layer norm subtracts the mean,
        // which would otherwise push values into the unused channels.
        patches.values[size_t(1 * 3 * area + 2 * area + i)] = 1.0f / float(area);
    }
    set(model.vision, u"vision_model.embeddings.patch_embedding.bias"_s, 0);
    set(model.vision, u"vision_model.post_layernorm.weight"_s, 1);
    set(model.vision, u"vision_model.post_layernorm.bias"_s, 0);
    // The pooling attends to every patch alike and passes their mean on.
    set(model.vision, u"vision_model.head.attention.in_proj_weight"_s, 0);
    set(model.vision, u"vision_model.head.attention.in_proj_bias"_s, 0);
    // This tensor stacks the query, key and value weights, each `width` rows deep, so the offset
    // reaches the value part. Query and key stay zero, which makes the scores equal.
    passing(model.vision, u"vision_model.head.attention.in_proj_weight"_s, width, 2 * width);
    set(model.vision, u"vision_model.head.attention.out_proj.weight"_s, 0);
    set(model.vision, u"vision_model.head.attention.out_proj.bias"_s, 0);
    passing(model.vision, u"vision_model.head.attention.out_proj.weight"_s, width);
    set(model.vision, u"vision_model.head.mlp.fc2.weight"_s, 0);
    set(model.vision, u"vision_model.head.mlp.fc2.bias"_s, 0);
    set(model.vision, u"vision_model.head.projection.weight"_s, 0);
    set(model.vision, u"vision_model.head.projection.bias"_s, 0);
    // Two rows carry the red and blue pair into the embedding; the rest of it stays zero.
    passing(model.vision, u"vision_model.head.projection.weight"_s, 2);

    // Phrases: only the pieces "car" and "boat" have a row; the first
    // block's attention carries their mean to the last position.
    test::TinySigLip::Tensor& table = model.text.at(u"text_model.embeddings.token_embedding.weight"_s);
    // A piece without a row of its own adds nothing, so in "a photo of car" only "car" gives the
    // direction.
    std::fill(table.values.begin(), table.values.end(), 0.0f);
    // "car" becomes (1, -1) and "boat" (-1, 1), the same directions that red and blue patches
    // take.
    for (const auto& [piece, sign] : {std::pair{u"car"_s, 1.0f}, std::pair{u"boat"_s, -1.0f}}) {
        const qint64 row = model.pieceId(piece);
        table.values[size_t(row * width + 0)] = sign;
        table.values[size_t(row * width + 1)] = -sign;
    }
    const QString first = u"text_model.encoder.layers.0."_s;
    set(model.text, first + u"layer_norm1.weight"_s, 1);
    set(model.text, first + u"layer_norm1.bias"_s, 0);
    // A zero query and key give each position the same weight, so the attention yields a plain
    // mean over the phrase.
    for (const char* part : {"q_proj", "k_proj", "v_proj"}) {
        set(model.text, first + u"self_attn."_s + QLatin1StringView(part) + u".weight"_s, 0);
        set(model.text, first + u"self_attn."_s + QLatin1StringView(part) + u".bias"_s, 0);
    }
    passing(model.text, first + u"self_attn.v_proj.weight"_s, width);
    // The loop over the blocks zeroed this weight too, so this line must come after it; it opens
    // the attention of the first block alone.
    passing(model.text, first + u"self_attn.out_proj.weight"_s, width);
    set(model.text, u"text_model.final_layer_norm.weight"_s, 1);
    set(model.text, u"text_model.final_layer_norm.bias"_s, 0);
    set(model.text, u"text_model.head.weight"_s, 0);
    set(model.text, u"text_model.head.bias"_s, 0);
    // Keeps the same two channels as the picture head, since the two embeddings are compared value
    // by value.
    passing(model.text, u"text_model.head.weight"_s, 2);
    return model;
}

TEST_F(VisualSearchRunTest, AModelInstalledFromItsHubLabelsThePicturesItIndexesAndAPhraseFindsTheOneItNames)
{
    // The model's three zips on a hub of the test's own, with the digests
    // and sizes computed here.
    const test::TinySigLip model = carsAreRedBoatsAreBlue();
    test::LoopbackHttpServer hub;
    // A copy of the base manifest, changed below. The array holds pointers into it, so filling in
    // the specs changes the manifest the installer is given.
    SemanticModel::Manifest manifest = SemanticModel::base();
    const std::pair<SemanticModel::FileSpec*, std::pair<QByteArray, QByteArray>> files[] = {
        {&manifest.imageEncoder, {"ImageEncoder.safetensors", model.imageFile()}},
        {&manifest.textEncoder, {"TextEncoder.safetensors", model.textFile()}},
        {&manifest.tokenizer, {"tokenizer.json", model.tokenizerJson()}},
    };
    for (const auto& [spec, member] : files) {
        const QString zip = temp / spec->name;
        test::writeZip(zip, {member});
        QFile read(zip);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QByteArray bytes = read.readAll();
        // The digest and size are those of the zip as it lies on disk, not of the member packed
        // inside it.
        spec->sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        spec->bytes = bytes.size();
        spec->urls = {hub.base().toString() + u'/' + spec->name};
        test::LoopbackHttpServer::Answer answer;
        answer.body = bytes;
        // The path served must match the end of the URL set above, or the download would ask for
        // something the hub does not answer.
        hub.answer("/" + spec->name.toLatin1(), answer);
    }
    // Made only after the loop, when the manifest has its digests, sizes and addresses.
    SemanticInstaller installer(manifest);
    installer.install();
    ASSERT_TRUE(test::spinUntil([&] { return !installer.running(); }, 30s));
    ASSERT_EQ(installer.status(), u"Installed"_s) << qPrintable(installer.error().value_or(QString()));

    // Two pictures, named for what they show, not for what it means.
    for (const auto& [name, colour] : {std::pair{u"red.png"_s, QColor(230, 20, 20)},
                                       std::pair{u"blue.png"_s, QColor(20, 40, 230)}}) {
        QImage picture(96, 64, QImage::Format_RGB32);
        picture.fill(colour);
        // QImage::save does not create folders, so the folder has to be there first.
        temp.folder(u"Pictures"_s);
        ASSERT_TRUE(picture.save(temp / (u"Pictures/"_s + name)));
    }
    job.start({fileURL(temp / u"Pictures"_s)});
    // The summary is awaited as well, because a job that is not running need not be one that has
    // finished its pass.
    ASSERT_TRUE(test::spinUntil([&] { return !job.running() && job.summary(); }, 60s));
    // Both pictures must have a vector before labels and phrases mean anything; the job's summary
    // is printed if one is missing.
    ASSERT_EQ(index.vectorPaths(manifest.key()).size(), 2) << qPrintable(job.summary().value_or(QString()));

    // Labelled by the installed model: the red picture as a car.
    const auto confidence = [&](const QString& name, const QString& label) {
        for (const VisualAsset& asset : index.allAssets()) {
            // The slash makes the whole file name count, so "red.png" would not match
            // "inured.png".
            if (asset.path.endsWith(u'/' + name)) {
                for (const VisualAsset::Label& each : asset.labels) {
                    if (each.name == label)
                        return each.confidence;
                }
            }
        }
        // Below any real confidence: a missing file or label fails the checks for more than 0.9,
        // while "car" on the blue picture may be either absent or very low.
        return -1.0;
    };
    EXPECT_GT(confidence(u"red.png"_s, u"car"_s), 0.9);
    EXPECT_LT(confidence(u"blue.png"_s, u"car"_s), 0.01);
    EXPECT_GT(confidence(u"blue.png"_s, u"boat"_s), 0.9);

    for (const auto& [phrase, found] : {std::pair{u"car"_s, u"red.png"_s}, std::pair{u"boat"_s, u"blue.png"_s}}) {
        SCOPED_TRACE(phrase.toStdString());
        // A fresh state for each phrase, so nothing from the first search can pass for a result of
        // the second.
        VisualSearchState state(services());
        state.setQuery(phrase);
        state.run();
        ASSERT_TRUE(settled(state));
        EXPECT_TRUE(state.usedSemantic());
        // The whole list is compared: the other picture points the opposite way, scores near -1
        // and must not appear. Neither phrase occurs in a file name, so the hit has to come from
        // the model.
        EXPECT_EQ(paths(state), QStringList{found});
    }
}

} // namespace
} // namespace tarnwick
