#include "remote/cloud/CloudSync.h"

#include "core/files/FileFormatting.h"
#include "core/panes/ListingFixture.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <mutex>
#include <sys/stat.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace tarnwick::CloudSync;
using namespace std::chrono_literals;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A provider whose placeholders, states and answers the test sets.
class TestProvider final : public CloudPlaceholders {
public:
    bool isDataless(const QUrl& file) const override
    {
        const std::lock_guard guard(lock);
        return dataless.contains(file);
    }
    std::optional<FileState> state(const QUrl& file) const override
    {
        const std::lock_guard guard(lock);
        ++queries;
        const auto found = states.constFind(file);
        return found == states.cend() ? std::nullopt : std::optional<FileState>(*found);
    }
    bool startDownload(const QUrl& file) const override
    {
        const std::lock_guard guard(lock);
        started.append(file);
        return accept;
    }
    // The file's content has arrived.
    void arrive(const QUrl& file)
    {
        const std::lock_guard guard(lock);
        dataless.remove(file);
    }
    void setState(const QUrl& file, const FileState& state)
    {
        const std::lock_guard guard(lock);
        states.insert(file, state);
    }
    qsizetype startCount() const
    {
        const std::lock_guard guard(lock);
        return started.size();
    }

    mutable std::mutex lock;
    QSet<QUrl> dataless;
    QHash<QUrl, FileState> states;
    bool accept = true;
    mutable int queries = 0;
    mutable QList<QUrl> started;
};

FileState sized(qint64 size, bool done = false, bool active = false, std::optional<QString> error = {})
{
    return FileState{size, done, active, std::move(error)};
}

class CloudDownloadTest : public TempFolderTest {
protected:
    // Placeholder files of the given sizes in `temp`, named 0.bin, 1.bin, …
    QList<QUrl> placeholderFiles(const QList<qint64>& sizes)
    {
        QList<QUrl> urls;
        for (qsizetype index = 0; index < sizes.size(); ++index) {
            const QString path = temp.file(QString::number(index) + ".bin");
            QFile::resize(path, sizes[index]);
            urls.append(fileUrl(path));
            provider->dataless.insert(urls.last());
        }
        return urls;
    }

    void startDownload(const QList<QUrl>& urls, const QString& title)
    {
        task = std::make_unique<QCoro::Task<>>(
            download(urls, title, progress, provider, clock).then([this](qsizetype count) { result = count; }));
        ASSERT_TRUE(spinUntil([&] { return progress.isRunning() && clock->sleepers() == 1; }));
    }

    // One poll: the clock moves half a second, and the poll ends with the
    // next sleep or with the end of the download.
    void poll()
    {
        const qsizetype slept = clock->sleeps().size();
        clock->advance(500ms);
        ASSERT_TRUE(spinUntil([&] { return clock->sleeps().size() > slept || !progress.isRunning(); }));
    }
    void pollFor(std::chrono::milliseconds time)
    {
        for (auto passed = 0ms; passed < time && progress.isRunning(); passed += 500ms)
            poll();
    }

    std::shared_ptr<TestProvider> provider = std::make_shared<TestProvider>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    OperationProgress progress{0ms};
    std::unique_ptr<QCoro::Task<>> task;
    std::optional<qsizetype> result; // how many placeholders the finished download had
};

} // namespace

TEST(CloudSyncTest, TheSummaryLineNamesOneFileOrCountsManyAndAddsTheFirstError)
{
    const auto pairs = [](const QList<FileState>& states) {
        States list;
        for (qsizetype index = 0; index < states.size(); ++index)
            list.append({fileUrl(QString("/cloud/f%1.txt").arg(index)), states[index]});
        return list;
    };
    States report{{fileUrl("/cloud/Docs/Report.pdf"), sized(2'000'000)}};
    States tenOnDropbox;
    for (int index = 0; index < 10; ++index)
        tenOnDropbox.append({fileUrl(QString("/d/%1").arg(index)), sized(1'000'000, index < 3)});
    tenOnDropbox[0].second.size = 2'000'000;   // 4 MB of 10 MB done
    tenOnDropbox[9].second.size = 0;
    States failing = pairs({sized(10, true), sized(10, false, true), sized(10, false, false, "Quota exceeded"),
                            sized(10, false, false, "Offline")});
    const struct {
        const char* name;
        States states;
        QString provider;
        QString line;
        double fraction;
    } cases[] = {
        {"one file", report, "iCloud Drive", "Report.pdf — downloading from iCloud Drive · " + formatBytes(2'000'000), 0},
        {"one file done", pairs({sized(5, true)}), "Box", "1 file — downloading from Box · " + formatBytes(5), 1},
        {"ten files", tenOnDropbox, "Dropbox",
         "Downloading from Dropbox — 3 of 10 files · " + formatBytes(4'000'000) + " of " + formatBytes(10'000'000), 0.4},
        {"sizes all zero", pairs({sized(0, true), sized(0), sized(0), sized(0)}), "Box",
         "Downloading from Box — 1 of 4 files", 0.25},
        {"a failure", failing, "OneDrive",
         "Downloading from OneDrive — 1 of 4 files · " + formatBytes(10) + " of " + formatBytes(40)
             + " · f2.txt: Quota exceeded", 0.25},
        {"nothing", {}, "Box", "Downloading from Box — 0 of 0 files", 1},
    };
    for (const auto& step : cases) {
        const Summary summary(step.states);
        EXPECT_EQ(summary.text(step.provider), step.line) << step.name;
        EXPECT_DOUBLE_EQ(summary.fraction(), step.fraction) << step.name;
    }
    const Summary mixed(failing);
    EXPECT_TRUE(mixed.active);
    EXPECT_EQ(mixed.pending, "f1.txt");
    EXPECT_EQ(mixed.total, 4);
    EXPECT_EQ(mixed.bytes, 40);
    EXPECT_EQ(mixed.doneBytes, 10);
}

TEST(CloudSyncTest, CollectingFindsRegularFilesAndLeavesHiddenOnesOut)
{
    const TempFolder temp;
    temp.file("top/a.txt", "aa");
    temp.file("top/.hidden.txt", "h");
    temp.file("top/.git/config", "c");
    temp.file("top/sub/b.txt", "bbb");
    QFile::link(temp / "top/a.txt", temp / "top/link.txt");
    ::mkfifo(QFile::encodeName(temp / "top/pipe").constData(), 0600);
    temp.file(".secret.txt", "s");
    temp.file("c.txt", "c");

    const QList<QUrl> given{fileUrl(temp / "c.txt"), fileUrl(temp / ".secret.txt"), fileUrl(temp / "missing"),
                            fileUrl(temp / "top")};
    const QList<Item> items = collectFiles(given, 100, false);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (Item{fileUrl(temp / "c.txt"), 1}));
    EXPECT_EQ(QSet<Item>(items.begin() + 1, items.end()),
              (QSet<Item>{{fileUrl(temp / "top/a.txt"), 2}, {fileUrl(temp / "top/sub/b.txt"), 3}}));

    EXPECT_EQ(collectFiles(given, 100, true).size(), 6);
    EXPECT_EQ(collectFiles(given, 2, true).size(), 2);
    EXPECT_EQ(collectFiles(given, 1, false), QList<Item>{items[0]});
}

TEST(CloudSyncTest, AStartThatNothingAcceptedSetsTheFinishedFlag)
{
    const QList<Item> items{{fileUrl("/a"), 1}, {fileUrl("/b"), 2}};
    const struct {
        const char* name;
        bool cancelled;
        QList<bool> answers;
        int calls;
        bool finished;
    } cases[] = {
        {"every start refused", false, {false, false}, 2, true},
        {"one accepted", false, {false, true}, 2, false},
        {"cancelled before", true, {true, true}, 0, true},
    };
    for (const auto& step : cases) {
        CancelFlag cancel, finished;
        cancel.set(step.cancelled);
        int calls = 0;
        startDownloads(items, cancel, [&](const QUrl&) { return step.answers[calls++]; }, finished);
        EXPECT_EQ(calls, step.calls) << step.name;
        EXPECT_EQ(finished.isCancelled(), step.finished) << step.name;
    }
}

TEST(CloudSyncTest, ARefreshAsksAtMostTwentyStatesAndAnswersOfNoneCostNothing)
{
    TestProvider provider;
    States states;
    for (int index = 0; index < 27; ++index) {
        const QUrl url = fileUrl(QString("/cloud/%1").arg(index));
        states.append({url, sized(index)});
        provider.dataless.insert(url);
        if (index >= 5)
            provider.states.insert(url, FileState{0, false, true, index == 6 ? std::optional<QString>("Denied") : std::nullopt});
    }
    provider.dataless.remove(states[0].first);                  // arrived
    states[1].second.done = true;                               // done before, whatever the test says now
    const States refreshed = refreshStates(
        states, [&](const QUrl& file) { return provider.isDataless(file); },
        [&](const QUrl& file) { return provider.state(file); });

    ASSERT_EQ(refreshed.size(), 27);
    EXPECT_EQ(refreshed[0].second, sized(0, true));
    EXPECT_EQ(refreshed[1].second, sized(1, true));
    for (int index = 2; index < 5; ++index)
        EXPECT_EQ(refreshed[index].second, sized(index)) << index; // unknown to the provider
    EXPECT_EQ(refreshed[6].second, sized(6, false, true, "Denied"));
    for (int index = 5; index < 25; ++index)
        EXPECT_TRUE(refreshed[index].second.active) << index;
    for (int index = 25; index < 27; ++index)
        EXPECT_FALSE(refreshed[index].second.active) << index; // the budget is spent
    EXPECT_EQ(provider.queries, 3 + 20);
}

TEST_F(CloudDownloadTest, OneFileIsIndefiniteAndEndsWhenItArrives)
{
    const QList<QUrl> urls = placeholderFiles({2'000'000});
    startDownload(urls, "iCloud Drive");
    EXPECT_TRUE(progress.indefinite());
    EXPECT_EQ(progress.title(), "Downloading from iCloud Drive");
    EXPECT_EQ(progress.detail(), "0.bin — downloading from iCloud Drive · " + formatBytes(2'000'000));
    EXPECT_TRUE(spinUntil([&] { return provider->startCount() == 1; }));

    poll();
    EXPECT_TRUE(progress.isRunning());
    provider->arrive(urls[0]);
    poll();
    EXPECT_FALSE(progress.isRunning());
    EXPECT_DOUBLE_EQ(progress.fraction(), 1);
    EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, 1);
}

TEST_F(CloudDownloadTest, TenFilesShowTheirShareAndEndWhenAllHaveArrived)
{
    const QList<QUrl> urls = placeholderFiles({2'000'000, 1'000'000, 1'000'000, 1'000'000, 1'000'000, 1'000'000,
                                               1'000'000, 1'000'000, 1'000'000, 0});
    startDownload(urls, "Dropbox");
    EXPECT_FALSE(progress.indefinite());
    for (int index = 0; index < 3; ++index)
        provider->arrive(urls[index]);
    poll();
    EXPECT_EQ(progress.detail(),
              "Downloading from Dropbox — 3 of 10 files · " + formatBytes(4'000'000) + " of " + formatBytes(10'000'000));
    EXPECT_DOUBLE_EQ(progress.fraction(), 0.4);
    for (const QUrl& url : urls)
        provider->arrive(url);
    poll();
    EXPECT_FALSE(progress.isRunning());
    EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, 10);
}

TEST_F(CloudDownloadTest, EveryStartRefusedEndsTheDownloadAtTheFirstPoll)
{
    provider->accept = false;
    startDownload(placeholderFiles({10, 20}), "Box");
    EXPECT_TRUE(spinUntil([&] { return provider->startCount() == 2; }));
    poll();
    EXPECT_FALSE(progress.isRunning());
    EXPECT_EQ(clock->sleeps().size(), 1);
}

TEST_F(CloudDownloadTest, ADownloadWithoutProgressOrActivityStallsAfterFifteenSeconds)
{
    startDownload(placeholderFiles({10, 20}), "Box");
    pollFor(15s);
    EXPECT_TRUE(progress.isRunning()); // 15 s exactly is not more than 15 s
    poll();
    EXPECT_FALSE(progress.isRunning());
}

TEST_F(CloudDownloadTest, AnActiveFileKeepsTheDownloadWaitingAndProgressRestartsTheWait)
{
    const QList<QUrl> urls = placeholderFiles({10, 20});
    provider->states.insert(urls[1], FileState{0, false, true, std::nullopt});
    startDownload(urls, "Box");
    pollFor(40s);
    EXPECT_TRUE(progress.isRunning());

    // Once nothing downloads any more, the wait counts from the last file done.
    pollFor(10s);
    provider->arrive(urls[0]);
    provider->setState(urls[1], FileState{0, false, false, std::nullopt});
    poll();
    pollFor(15s);
    EXPECT_TRUE(progress.isRunning());
    poll();
    EXPECT_FALSE(progress.isRunning());
}

TEST_F(CloudDownloadTest, CancellingEndsTheDownloadAtTheNextPoll)
{
    startDownload(placeholderFiles({10, 20}), "Box");
    poll();
    progress.setCancelled(true);
    poll();
    EXPECT_FALSE(progress.isRunning());
}

TEST_F(CloudDownloadTest, ThisSystemHasNoPlaceholdersSoNothingIsDownloaded)
{
    temp.file("a.txt", "a");
    temp.file("sub/b.txt", "b");
    const auto system = CloudPlaceholders::system();
    EXPECT_FALSE(system->isDataless(fileUrl(temp / "a.txt")));
    EXPECT_FALSE(system->state(fileUrl(temp / "a.txt")));
    EXPECT_FALSE(system->startDownload(fileUrl(temp / "a.txt")));
    auto run = download({fileUrl(temp.path())}, "Dropbox", progress, system, clock).then([this](qsizetype count) {
        result = count;
    });
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(progress.isRunning());
    EXPECT_TRUE(progress.title().isEmpty());
}
