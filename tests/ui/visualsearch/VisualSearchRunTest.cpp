#include "ui/visualsearch/VisualSearchState.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "support/EventLoop.h"
#include "support/HeldWorkPool.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"
#include "ui/visualsearch/VisualSearchResults.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A view's state over a real index and settings store under a temporary
// home; its own indexing job over that index.
class VisualSearchRunTest : public test::TempHomeTest {
protected:
    ~VisualSearchRunTest() override
    {
        // A dropped search may still be reading the fixture's index.
        workPool().waitForDone();
        SemanticEncoder::release(SemanticModel::base());
    }

    VisualSearchState::Services services()
    {
        VisualSearchState::Services made;
        made.index = &index;
        made.job = &job;
        made.settings = &defaults;
        made.now = [] { return QDateTime(QDate(2025, 6, 15), QTime(12, 0)); };
        return made;
    }

    VisualAsset stored(const QString& name, const std::function<void(VisualAsset&)>& shape = {})
    {
        VisualAsset asset;
        asset.path = temp / name;
        asset.mtime = 1000;
        asset.size = 1000;
        asset.width = 1200;
        asset.height = 800;
        if (shape)
            shape(asset);
        index.store(asset);
        return asset;
    }

    static QStringList paths(const VisualSearchState& state)
    {
        QStringList found;
        for (const VisualQuery::Match& match : state.matches())
            found.append(match.asset.path.mid(match.asset.path.lastIndexOf(u'/') + 1));
        return found;
    }

    bool settled(const VisualSearchState& state)
    {
        return test::spinUntil([&] { return !state.searching(); });
    }

    // The tiny model installed as the base model, which then is the chosen
    // one; the unit vector its text tower gives the phrase.
    std::vector<float> installModelFor(const QString& phrase)
    {
        test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
        const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::current();
        encoder->prepare();
        return encoder->embedText(phrase);
    }

    Defaults defaults{temp / u"defaults.json"_s};
    VisualIndex index{temp / u"visual-index.sqlite"_s};
    VisualIndexJob job{[this] {
        VisualIndexJob::Services services;
        services.index = &index;
        return services;
    }()};
};

TEST_F(VisualSearchRunTest, WordsThatAskForNothingRunNothingAndRecordNothing)
{
    stored(u"red.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.9, u"red"_s}}; });
    VisualSearchState state(services());
    for (const QString& words : {u"   "_s, u"\t \n"_s, u"the of"_s}) {
        state.setQuery(words);
        state.run();
        EXPECT_FALSE(state.searching()) << words.toStdString();
        EXPECT_TRUE(state.matches().isEmpty()) << words.toStdString();
        EXPECT_TRUE(state.history().isEmpty()) << words.toStdString();
    }
}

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
    EXPECT_EQ(defaults.text(VisualSearchState::kHistoryKey), u"Red Car 2021\nblue sky"_s);

    for (int year = 2010; year < 2017; ++year) {
        state.setQuery(u"red %1"_s.arg(year));
        state.run();
    }
    const QStringList history = state.history();
    ASSERT_EQ(history.size(), VisualSearchState::kHistoryLimit);
    EXPECT_EQ(history.first(), u"red 2016"_s);
    EXPECT_EQ(history.last(), u"Red Car 2021"_s);
    EXPECT_FALSE(history.contains(u"blue sky"_s)) << "the ninth phrase dropped the oldest";
    EXPECT_TRUE(settled(state));
}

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
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"red car.png"_s});
    EXPECT_FALSE(state.usedSemantic());
    EXPECT_EQ(state.parsed().colors, QStringList{u"red"_s});
    EXPECT_EQ(state.results().rowCount(), 1);
}

TEST_F(VisualSearchRunTest, WithTheModelReadyThePhraseHitsRankAndAreMarkedSemantic)
{
    const std::vector<float> sunset = installModelFor(u"sunset"_s);
    stored(u"described.png"_s);
    stored(u"plain.png"_s);
    index.setVectors(temp / u"described.png"_s, {{std::nullopt, sunset}}, SemanticModel::base().key());
    VisualSearchState state(services());
    state.setQuery(u"sunset"_s);
    state.run();
    ASSERT_TRUE(settled(state));
    EXPECT_TRUE(state.usedSemantic());
    ASSERT_FALSE(state.matches().isEmpty());
    EXPECT_EQ(paths(state).first(), u"described.png"_s);
    EXPECT_GT(state.matches().first().similarity, 0.9);
}

TEST_F(VisualSearchRunTest, ANewerWordsSearchWinsOverASlowerOlderOne)
{
    stored(u"red.png"_s, [](VisualAsset& a) { a.colors = {{u"#E02020"_s, 0.8, u"red"_s}}; });
    stored(u"blue.png"_s, [](VisualAsset& a) { a.colors = {{u"#2040E0"_s, 0.8, u"blue"_s}}; });
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    VisualSearchState::Services held = services();
    held.ranking = [&](const VisualQuery& query, VisualIndex& rows,
                       const std::optional<QHash<QString, VectorSet::Hit>>& hits,
                       const SemanticModel::Manifest& manifest) {
        // The older search ranks only once the newer one has been shown.
        if (query.colors == QStringList{u"red"_s}) {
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
        const std::lock_guard guard(lock);
        release = true;
    }
    released.notify_all();
    // The dropped search has ended and its answer has come back.
    workPool().waitForDone();
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(paths(state), QStringList{u"blue.png"_s}) << "the stale answer is dropped";
    EXPECT_FALSE(state.searching());
}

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
    EXPECT_FALSE(state.parsed().hasCriteria());
}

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
    state.setQuery(u"blue"_s);
    state.findSimilar(fileURL(temp / u"sample.png"_s));
    EXPECT_TRUE(state.query().isEmpty());
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"near.png"_s});
    EXPECT_EQ(state.similarTo(), fileURL(temp / u"sample.png"_s));
    EXPECT_EQ(state.imageNote(), std::nullopt);
    EXPECT_FALSE(state.usedSemantic());
}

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

    state.setMediaSelection(2);
    EXPECT_EQ(defaults.text(VisualSearchState::kMediaKey), u"videos"_s);
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(paths(state), QStringList{u"red.mp4"_s});

    // Blank words and no picture: the choice is stored, nothing runs.
    state.clearWords();
    const qint64 generation = state.runGeneration();
    state.setMediaSelection(1);
    EXPECT_EQ(state.runGeneration(), generation);
    EXPECT_EQ(defaults.text(VisualSearchState::kMediaKey), u"images"_s);
}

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
    temp.folder(u"Pictures"_s);
    VisualSearchState typed(services());
    VisualSearchState empty(services());
    typed.setQuery(u"sunset"_s);
    const qint64 before = typed.runGeneration();
    const qint64 emptyBefore = empty.runGeneration();
    job.start({fileURL(temp / u"Pictures"_s)});
    ASSERT_TRUE(test::spinUntil([&] { return !job.running() && typed.runGeneration() == before + 1; }));
    EXPECT_EQ(typed.history(), QStringList{u"sunset"_s});
    EXPECT_EQ(empty.runGeneration(), emptyBefore) << "nothing typed, nothing run";
}

} // namespace
} // namespace tarnwick
