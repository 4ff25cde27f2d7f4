/*
 * Runs the indexing job against a real index and real pictures in a temporary home, and judges it
 * by its summary line, its flags and the rows it leaves in the index. The fixture owns the index
 * and builds the services each job is given; a job runs on while the test spins the event loop.
 * Latches hold a worker at a known point, so that a second call or a cancel arrives in the middle
 * of a job. Such a latch has to be opened before the test waits for the job's end.
 */
#include "search/indexer/VisualIndexJob.h"

#include "platform/files/NativePath.h"
#include "search/index/RawDatabase.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/IndexerFixtures.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticMatch.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class VisualIndexJobTest : public test::TempHomeTest {
protected:
    // The returned services point at the fixture's index and refer back to the fixture. `hold` is
    // read when the encoders are asked for and can be set later, but `classifier` is copied here
    // and must be set before this call.
    VisualIndexJob::Services services()
    {
        VisualIndexJob::Services given;
        given.index = &index;
        given.encoders = [this] {
            if (hold)
                latch.wait();
            // An empty pair: the indexing tests run without encoders.
            return IndexerEncoders::Pair();
        };
        given.options = test::plainAnalysis();
        if (classifier)
            given.options.analysis.classifier = classifier;
        return given;
    }

    // Makes the folder even for a count of 0. Different `firstSeed`s keep the pictures of two
    // folders apart: 2 from seed 0 use seeds 0 and 1, 4 from seed 10 use 10 to 13.
    QString folder(const QString& name, int pictures, int firstSeed = 0)
    {
        const QString path = temp / name;
        QDir().mkpath(path);
        test::drawPictures(path, pictures, firstSeed);
        return path;
    }

    // A failed assertion here leaves only this helper; the test that called it goes on.
    void finish(VisualIndexJob& job) { ASSERT_TRUE(test::spinUntil([&] { return !job.running(); })); }

    // The paths of the index's assets that lie in `folder`.
    QStringList assetsIn(const QString& folder)
    {
        QStringList found;
        for (const QString& path : index.allAssetPaths()) {
            // The slash added to the prefix keeps out a sibling whose name merely begins alike,
            // such as "First2" for "First".
            if (path.startsWith(VisualIndex::indexPath(fileURL(folder)) + u'/'))
                found.append(path);
        }
        return found;
    }

    // Lives as long as the fixture, so it outlasts the jobs, which are locals of the tests and
    // hold a plain pointer to it.
    VisualIndex index{temp / u"index.sqlite"_s};
    bool hold = false;
    test::Latch latch;
    std::shared_ptr<const ImageClassifier> classifier;
};

TEST_F(VisualIndexJobTest, TheRootAloneStartsNothingAndBesideAFolderOnlyTheFolderIsIndexed)
{
    VisualIndexJob job(services());
    test::runTask(job.start({fileURL(u"/"_s)}));
    EXPECT_FALSE(job.running());
    EXPECT_FALSE(job.summary()) << "no job, no summary";
    EXPECT_TRUE(index.roots().isEmpty());

    const QString pictures = folder(u"Pictures"_s, 3);
    // The root and the system folder are dropped one by one, not the whole call: the one folder
    // left is recorded as a root and indexed.
    test::runTask(job.start({fileURL(u"/"_s), fileURL(u"/usr/share"_s), fileURL(pictures)}));
    EXPECT_EQ(index.roots(), QList<QUrl>({fileURL(pictures)}));
    EXPECT_EQ(job.summary(), u"Indexed 3 new, 0 unchanged"_s);
    EXPECT_EQ(assetsIn(pictures).size(), 3);
    EXPECT_FALSE(job.running());
    EXPECT_FALSE(job.current());
}

TEST_F(VisualIndexJobTest, AJobOverAnIndexThatCannotBeOpenedEndsSayingSoAndAFailedStoreIsNotCountedAsIndexed)
{
    const QString pictures = folder(u"Pictures"_s, 2);
    {
        // A folder stands where the database file should be, and SQLite can't open a folder as a
        // database.
        VisualIndex unopened(temp.folder(u"blocked.sqlite"_s));
        VisualIndexJob::Services given = services();
        given.index = &unopened;
        VisualIndexJob job(given);
        test::runTask(job.run({fileURL(pictures)}));
        ASSERT_TRUE(job.summary());
        EXPECT_EQ(job.summary(), unopened.openFailure());
    }
    VisualIndexJob job(services());
    // The full-text table gone under the open index: each record is
    // refused whole.
    test::RawDatabase(temp / u"index.sqlite"_s).exec("DROP TABLE search");
    test::runTask(job.run({fileURL(pictures)}));
    EXPECT_EQ(job.summary(), u"Indexed 0 new, 0 unchanged, 2 not saved"_s);
}

TEST_F(VisualIndexJobTest, WhileAJobRunsRunIsDroppedAndStartOnlyAddsItsFolders)
{
    const QString first = folder(u"First"_s, 2);
    const QString second = folder(u"Second"_s, 4, 10);
    // Set before the job runs, so its request for the encoders blocks in the latch.
    hold = true;
    VisualIndexJob job(services());
    auto running = job.run({fileURL(first)});
    // From here the worker is known to be waiting, so the calls below meet a job that is certainly
    // running.
    ASSERT_TRUE(test::spinUntil([&] { return latch.arrived == 1; }));
    // Each job has a flag of its own, so the same pointer later means the same job.
    const std::shared_ptr<CancelFlag> flag = job.flag();

    auto dropped = job.run({fileURL(second)});
    test::runTask(job.start({fileURL(second)}));
    EXPECT_EQ(index.roots(), QList<QUrl>({fileURL(second)})) << "start still adds its folder";
    EXPECT_EQ(job.flag(), flag) << "no second job began";
    latch.open = true;
    finish(job);
    EXPECT_EQ(job.summary(), u"Indexed 2 new, 0 unchanged"_s) << "the first job's summary";
    EXPECT_EQ(latch.arrived, 1) << "only one job ran";
    // The second folder became a root while the first job ran, but that job doesn't take it up:
    // its pictures aren't indexed here.
    EXPECT_TRUE(assetsIn(second).isEmpty());
}

TEST_F(VisualIndexJobTest, StoppingInTheFirstOfTwoFoldersFinishesItsFileAndLeavesTheSecond)
{
    const QString first = folder(u"First"_s, 5);
    const QString second = folder(u"Second"_s, 3, 20);
    std::atomic<int> seen = 0;
    test::Latch inFirstFile;
    // Set before services() copies it. The second picture is held inside its classification: one
    // file is done, one is in work and three are still to come. The test for exactly 2 lets the
    // later calls through without waiting.
    classifier = std::make_shared<test::ExactClassifier>([&](const QImage&) {
        if (++seen == 2)
            inFirstFile.wait();
        return QList<VisualAsset::Label>();
    });
    VisualIndexJob job(services());
    auto running = job.run({fileURL(first), fileURL(second)});
    ASSERT_TRUE(test::spinUntil([&] { return inFirstFile.arrived == 1; }));
    // Cancelled while the latch is still closed, so the held file can't end before the flag is
    // set. That makes the count exactly 2 rather than a matter of timing.
    job.cancel();
    EXPECT_TRUE(job.cancelled());
    EXPECT_TRUE(job.flag()->isCancelled());
    inFirstFile.open = true;
    finish(job);
    EXPECT_EQ(job.summary(), u"Indexed 2 new, 0 unchanged · stopped"_s) << "the file in work is finished";
    EXPECT_TRUE(assetsIn(second).isEmpty()) << "the second folder is not started";
    EXPECT_TRUE(job.cancelled()) << "until the next job starts";

    // The cancelled state is gone as soon as run() has been called, before the new job ends. The
    // second folder is untouched so far, so all 3 of its pictures count as new.
    auto next = job.run({fileURL(second)});
    EXPECT_FALSE(job.cancelled());
    EXPECT_FALSE(job.flag()->isCancelled()) << "a new flag for every job";
    finish(job);
    EXPECT_EQ(job.summary(), u"Indexed 3 new, 0 unchanged"_s);
}

TEST_F(VisualIndexJobTest, UnreadableFilesAreCountedAgainByEveryJob)
{
    const QString pictures = folder(u"Pictures"_s, 12);
    for (int broken = 0; broken < 3; ++broken) {
        QFile file(pictures + u"/broken%1.png"_s.arg(broken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A true PNG signature followed by text: the file looks like a picture by its first bytes
        // but can't be decoded.
        file.write("\x89PNG\r\n\x1a\nnot a picture after all");
    }
    VisualIndexJob job(services());
    test::runTask(job.run({fileURL(pictures)}));
    EXPECT_EQ(job.summary(), u"Indexed 12 new, 0 unchanged, 3 unreadable"_s);
    // A job the user starts tries recorded failures again.
    test::runTask(job.run({fileURL(pictures)}));
    EXPECT_EQ(job.summary(), u"Indexed 0 new, 12 unchanged, 3 unreadable"_s);
}

TEST_F(VisualIndexJobTest, RunLeavesOutTheRootAndSystemFoldersItIsHanded)
{
    const QString pictures = folder(u"Pictures"_s, 2);
    VisualIndexJob job(services());
    test::runTask(job.run({fileURL(u"/"_s), fileURL(u"/etc"_s), fileURL(pictures)}));
    EXPECT_EQ(job.summary(), u"Indexed 2 new, 0 unchanged"_s);
    // Counts the whole index and not just the pictures' folder, so a stray row from elsewhere
    // would show.
    EXPECT_EQ(index.allAssetPaths().size(), 2) << "nothing of the root or /etc";
}

TEST_F(VisualIndexJobTest, EveryReportedFractionIsShownInOrderAndCurrentIsTheLastReportedFile)
{
    const QString pictures = folder(u"Pictures"_s, 4);
    VisualIndexJob job(services());
    QList<std::pair<double, std::optional<QUrl>>> shown;
    // The signal also comes for changes that leave fraction and file alone, so a pair equal to the
    // last one is skipped. States outside a running job are left out too.
    QObject::connect(&job, &VisualIndexJob::changed, [&] {
        if (job.running() && (shown.isEmpty() || shown.last() != std::pair(job.progress(), job.current())))
            shown.append({job.progress(), job.current()});
    });
    test::runTask(job.run({fileURL(pictures)}));
    QList<double> fractions;
    // Entries without a file come from before the first report and carry no fraction of interest.
    // With 4 pictures each step is 1/4, which gives five values from 0.0 to 1.0.
    for (const auto& [fraction, file] : shown) {
        if (file)
            fractions.append(fraction);
    }
    EXPECT_EQ(fractions, QList<double>({0.0, 0.25, 0.5, 0.75, 1.0}));
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.last().second, fileURL(pictures)) << "the end of the folder is reported with it";
    EXPECT_EQ(job.progress(), 1.0) << "progress keeps its last value";
    EXPECT_FALSE(job.current());
}

TEST_F(VisualIndexJobTest, DescribingCountsDescribedAndUnreadableFilesWithTheCountPhrase)
{
    const QString pictures = folder(u"Pictures"_s, 7);
    {
        VisualIndexJob indexing(services());
        test::runTask(indexing.run({fileURL(pictures)}));
        ASSERT_EQ(indexing.summary(), u"Indexed 7 new, 0 unchanged"_s);
    }
    // Two files that can no longer be read keep their rows.
    for (int broken : {1, 4}) {
        QFile file(pictures + u"/picture%1.png"_s.arg(broken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("garbled");
    }
    test::CountedEncoder tiny;
    VisualIndexJob::Services given = services();
    // Hands the job the test's small encoder, so no installed model is needed.
    given.describer = [&] { return SemanticMatch::availableEncoder(tiny.encoder); };
    VisualIndexJob job(given);
    test::runTask(job.describePending());
    EXPECT_EQ(job.summary(), u"Described 5 files, 2 unreadable"_s);
    EXPECT_EQ(index.vectorPaths(tiny.encoder->manifest().key()).size(), 5);

    const QString mended = pictures + u"/picture1.png"_s;
    test::drawPicture(mended, 1);
    // Moves the time 60 s on, so the mended file differs from the state its failure was recorded
    // for, even if it was rewritten within the same second. The file that is still broken keeps
    // its time and isn't tried again.
    ASSERT_TRUE(test::setModificationTime(QFile::encodeName(mended), EmbeddingTasks::modificationTime(fileURL(mended)) + 60));
    test::runTask(job.describePending());
    EXPECT_EQ(job.summary(), u"Described 1 file"_s) << "the other broken file's miss holds it back";
    SemanticEncoder::release(tiny.encoder->manifest());
}

TEST_F(VisualIndexJobTest, WithoutAModelDescribingEndsAtOnceWithWhyAndKeepsCurrent)
{
    VisualIndexJob job(services());
    // Leaves an "Indexed …" summary behind, which the describing job has to replace with its
    // reason.
    test::runTask(job.run({fileURL(folder(u"Pictures"_s, 1))}));
    test::runTask(job.describePending());
    EXPECT_FALSE(job.running());
    ASSERT_TRUE(job.summary());
    EXPECT_TRUE(job.summary()->startsWith(u"Describing files needs the SigLIP 2"_s)) << qPrintable(*job.summary());
    EXPECT_EQ(job.summary(), IndexerEncoders::unavailableMessage(u"Describing files"_s));
    EXPECT_TRUE(job.summary()->contains(u"install"_s, Qt::CaseInsensitive)) << "nothing is installed in this home";
}

TEST(VisualIndexJobSummaryTest, SummariesAddTheUnreadableAndStoppedPartsOnlyWhenTheyApply)
{
    struct Case {
        IndexFolders::Result result;
        bool cancelled;
        const char* text;
    };
    // The first three numbers come out as new, unchanged and unreadable. Zeros are written for the
    // first two, while an unreadable count of 0 drops its part. 12345 is printed without a
    // thousands separator.
    const Case indexing[] = {
        {{0, 12, 3, false}, false, "Indexed 0 new, 12 unchanged, 3 unreadable"},
        {{0, 12, 0, false}, false, "Indexed 0 new, 12 unchanged"},
        {{2, 40, 0, true}, true, "Indexed 2 new, 40 unchanged · stopped"},
        {{1, 0, 1, true}, true, "Indexed 1 new, 0 unchanged, 1 unreadable · stopped"},
        {{12345, 0, 0, false}, false, "Indexed 12345 new, 0 unchanged"},
    };
    // The expected texts hold a "·", which takes more than one byte in UTF-8, so they are decoded
    // as such.
    for (const Case& c : indexing)
        EXPECT_EQ(VisualIndexJob::indexSummary(c.result, c.cancelled), QString::fromUtf8(c.text));
    // Only a count of 1 takes the singular: 1 gives "file", 0 and 5 give "files".
    EXPECT_EQ(VisualIndexJob::describeSummary(5, 2, false), u"Described 5 files, 2 unreadable"_s);
    EXPECT_EQ(VisualIndexJob::describeSummary(1, 0, false), u"Described 1 file"_s);
    EXPECT_EQ(VisualIndexJob::describeSummary(0, 0, true), u"Described 0 files · stopped"_s);
}

} // namespace
} // namespace tarnwick
