#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/index/RawDatabase.h"
#include "search/indexer/BackgroundIndexer.h"
#include "search/indexer/IndexerFixtures.h"
#include "search/indexer/VisualIndexJob.h"
#include "state/AppNotice.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/visualsearch/IndexCommands.h"
#include "ui/visualsearch/IndexFigures.h"

#include <QAbstractButton>
#include <QThreadPool>
#include <QTest>

#include <QCoro/QCoroTimer>

#include <deque>
#include <memory>
#include <vector>

namespace tarnwick::test {

// The index views over a real index under the temporary home, with the
// real indexing job (passes without encoders) and a background indexer
// whose passes the test records, the application state over real folders,
// panels answered from a script and the notices posted.
class IndexViewsTest : public PaneWidgetTest {
protected:
    IndexViewsTest()
    {
        QObject::connect(&state(), &AppState::noticeChanged, [this] {
            if (state().notice())
                notices.push_back(*state().notice());
        });
    }

    ~IndexViewsTest() override
    {
        background.cancelQueued();
        latch.open = true;
        passLatch.open = true;
        spinUntil([&] { return !job.running() && !background.running(); });
        // The figures' and the commands' reads on the work pool hold the
        // fixture's index by its address: they end before it goes, or a
        // late one reads a destroyed index and waits on it for good.
        workPool().waitForDone();
    }

    VisualIndexJob::Services jobServices()
    {
        VisualIndexJob::Services given;
        given.index = &index;
        given.encoders = [this] {
            if (hold)
                latch.wait();
            return IndexerEncoders::Pair();
        };
        given.options = plainAnalysis();
        return given;
    }

    BackgroundIndexer::Services backgroundServices()
    {
        BackgroundIndexer::Services given;
        given.index = &index;
        given.clock = clock;
        given.power = std::make_shared<SetPower>();
        given.manualRunning = [] { return false; };
        given.encoders = [] { return IndexerEncoders::Pair(); };
        given.mounts = [] { return QList<MountEntry>(); };
        given.pass = [this](const IndexFolders::Request&) {
            if (holdPasses)
                passLatch.wait();
            return IndexFolders::Result();
        };
        return given;
    }

    IndexCommands& commands(const ToolTab* tool = nullptr)
    {
        if (!commands_) {
            IndexCommands::Services given;
            given.index = &index;
            given.job = &job;
            given.background = &background;
            given.ask = [this](IndexPanels::Question question) -> QCoro::Task<QList<QUrl>> {
                questions.push_back(question);
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                if (answers.empty()) {
                    ADD_FAILURE() << "unexpected panel " << question.confirmTitle.toStdString();
                    co_return QList<QUrl>{};
                }
                const QList<QUrl> answer = answers.front();
                answers.pop_front();
                co_return answer;
            };
            commands_ = std::make_unique<IndexCommands>(state(), tool, figures, given);
            settleTarget();
        }
        return *commands_;
    }

    // Waits for the figures' and the current folder's answers.
    void settleTarget()
    {
        for (int round = 0; round < 20; ++round) {
            QTest::qWait(5);
            settle();
        }
    }

    void refresh()
    {
        figures.refreshRoots();
        figures.refreshSemantic();
        settleTarget();
    }

    // A folder of `pictures` PNGs under the temporary folder.
    QString pictures(const QString& name, int count, int firstSeed = 0)
    {
        const QString path = temp.folder(name);
        drawPictures(path, count, firstSeed);
        return path;
    }

    void finishJob() { ASSERT_TRUE(spinUntil([&] { return !job.running(); })); }
    // A job handed its folders on the work pool first: wait for its end.
    void jobSummarised() { ASSERT_TRUE(spinUntil([&] { return job.summary() && !job.running(); })); }

    static void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

    VisualIndex index{temp / "visual-index.sqlite"};
    bool hold = false;
    Latch latch;
    std::atomic<bool> holdPasses = false;
    Latch passLatch;
    VisualIndexJob job{jobServices()};
    BackgroundIndexer background{defaults, backgroundServices()};
    IndexFigures figures{IndexFigures::Services{&index, [] { return nullptr; }, [] { return nullptr; }}};
    std::deque<QList<QUrl>> answers;
    std::vector<IndexPanels::Question> questions;
    std::vector<AppNotice> notices;

private:
    std::unique_ptr<IndexCommands> commands_;
};

} // namespace tarnwick::test
