#include "remote/cloud/CloudPlaceholders.h"
#include "search/files/FileSearchRunner.h"
#include "state/FolderStateFixture.h"
#include "support/EventLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick::test {
namespace {

// A provider whose placeholders the test names, counting the questions.
class NamedPlaceholders final : public CloudSync::CloudPlaceholders {
public:
    explicit NamedPlaceholders(QUrl file) : file_(std::move(file)) {}
    bool isDataless(const QUrl& file) const override
    {
        const std::lock_guard guard(lock_);
        ++asked;
        return file == file_;
    }
    std::optional<CloudSync::FileState> state(const QUrl&) const override { return std::nullopt; }
    bool startDownload(const QUrl&) const override { return false; }

    mutable int asked = 0;

private:
    mutable std::mutex lock_;
    QUrl file_;
};

using StateSearchTest = FolderStateTest;

TEST_F(StateSearchTest, TheOneRunnerTellsCloudOnlyFilesByTheStatesPlaceholders)
{
    temp.file("docs/cloud.txt", "needle");
    temp.file("docs/local.txt", "needle");
    FileSearchRunner& runner = state().search();
    EXPECT_EQ(&runner, &state().search());
    const auto provider = std::make_shared<NamedPlaceholders>(url("docs/cloud.txt"));
    state().setCloudPlaceholders(provider);

    SearchQuery query;
    query.contentText = QStringLiteral("needle");
    runner.start(query, {url("docs")});
    ASSERT_TRUE(spinUntil([&] { return !runner.isRunning(); }));
    ASSERT_EQ(runner.results().size(), 1);
    EXPECT_EQ(runner.results().front().url, url("docs/local.txt"));
    EXPECT_EQ(provider->asked, 2);

    // Without a content condition the file is a hit by its name alone.
    query = SearchQuery();
    query.namePattern = QStringLiteral("cloud");
    runner.start(query, {url("docs")});
    ASSERT_TRUE(spinUntil([&] { return !runner.isRunning(); }));
    ASSERT_EQ(runner.results().size(), 1);
    EXPECT_EQ(runner.results().front().url, url("docs/cloud.txt"));
}

TEST_F(StateSearchTest, TheApplicationEndingStopsARunningSearch)
{
    // The walk's end reaches the runner only through the event loop, which
    // does not run before the application's end is announced.
    temp.file("Tree/a/one.txt");
    temp.file("Tree/b/two.txt");
    SearchQuery query;
    query.namePattern = QStringLiteral("no such name at all");
    state().search().start(query, {url("Tree")});
    ASSERT_TRUE(state().search().isRunning());
    const qint64 generation = state().search().generation();

    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);

    EXPECT_FALSE(state().search().isRunning());
    EXPECT_GT(state().search().generation(), generation);
    // Nothing of the abandoned walk arrives afterwards.
    runEventLoop(std::chrono::milliseconds(200));
    EXPECT_FALSE(state().search().isRunning());
    EXPECT_EQ(state().search().scanned(), 0);
}

} // namespace
} // namespace tarnwick::test
