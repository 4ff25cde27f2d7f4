#pragma once

#include "platform/time/Clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace tarnwick {

class AppState;

// Answers the program's quit requests (the main window closed, Quit) and
// does the last work when the program ends.
//
// Contract:
// - A request while the state's recorder is idle or has failed ends the
//   program at once (`terminate`); during a countdown the recorder is
//   stopped first, which cancels it. While a recording runs or is saved the
//   answer waits: the recorder's onFinished is replaced by one that calls
//   the earlier one with the same result and then ends the program, a
//   running recording is stopped so that it saves, and after kSaveWait on
//   the clock the program ends all the same. Whichever comes first ends
//   it; the other does nothing, so `terminate` runs once per wait. A
//   request while the answer waits changes nothing.
// - willTerminate saves every setting of the state and writes the store
//   out, then empties the temporary folders of browsed archives and of
//   server files.
// - Main thread; the state outlives the coordinator.
class QuitCoordinator : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSaveWait{15};

    enum class Reply { now, later };

    QuitCoordinator(AppState& app, std::shared_ptr<Clock> clock, std::function<void()> terminate,
                    QObject* parent = nullptr);

    // Ends the program now, or later when a recording is saved first.
    Reply requestQuit();
    // Whether a quit waits for a recording to be saved.
    bool isWaiting() const { return !replied_; }

    void willTerminate();

private:
    // The one answer of a wait.
    void answer();
    static QCoro::Task<> answerAfterWait(QPointer<QuitCoordinator> self, std::shared_ptr<Clock> clock);

    AppState& app_;
    std::shared_ptr<Clock> clock_;
    std::function<void()> terminate_;
    bool replied_ = true;
};

} // namespace tarnwick
