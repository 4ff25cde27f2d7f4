#pragma once

#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <memory>

namespace tarnwick::test {

// An application state over real folders, with its own settings store and a
// clock the test moves, and the means to show a folder with files selected.
class FolderStateTest : public TempHomeTest {
protected:
    ~FolderStateTest() override { finishWork(); }

    // Lets what the case started end: a copy or move may still be finishing
    // on the work pool and report to the state's progress, a trash to the
    // journal, after they are gone; in the program both last as long as
    // the event loop. A fixture that owns more the work reports to calls
    // this before its own members go.
    void finishWork()
    {
        advance(std::chrono::seconds(60));
        deliverListings();
        if (state_)
            spinUntil([&] { return !state_->progress().isRunning(); }, std::chrono::seconds(10));
        // A read the case started on the work pool (a sidebar card's guide,
        // a count) may still use the settings store and the folders, which
        // go with this fixture; in the program they last as long as it.
        const QDeadlineTimer deadline(std::chrono::seconds(10));
        while (!workPool().waitForDone(10) && !deadline.hasExpired())
            QCoreApplication::processEvents();
    }

    AppState& state()
    {
        if (!state_)
            state_ = std::make_unique<AppState>(clock, defaults);
        return *state_;
    }
    // Ends the state, as the window's end does, while its work may still run.
    void closeState() { state_.reset(); }

    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // Shows the folder in the tab, listed, with the named entries selected.
    void show(TabModel& tab, const QString& folder, const QStringList& selected = {})
    {
        temp.folder(folder);
        tab.navigate(url(folder));
        deliverListings();
        EXPECT_FALSE(tab.isLoading());
        QSet<QUrl> selection;
        for (const QString& name : selected)
            selection.insert(url(folder + u'/' + name));
        tab.setSelection(selection);
    }

    // Deletes the tabs panes let go of, so weak references to them clear.
    static void deleteDroppedTabs() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void advance(Clock::Duration duration)
    {
        clock->advance(duration);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Defaults defaults{temp / "defaults.json"};

private:
    std::unique_ptr<AppState> state_;
};

} // namespace tarnwick::test
