#pragma once

#include "core/listing/TagSearch.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

namespace tarnwick {

class AppState;
class TabModel;

// The colour tags: listing the files that carry one, and setting or
// clearing them on the active tab's selection.
//
// The application state owns one for its whole life and hands it out as
// tags(). Main thread.
class TagCommands : public QObject {
    Q_OBJECT
public:
    explicit TagCommands(AppState& state, QObject* parent = nullptr);

    // Lists the files under the home folder that carry the tag in the active
    // pane's active tab, titled "Tag: " and the tag. The tab shows loading
    // until the search (ended at the deadline) answers; the answer goes to
    // that tab even when another became active, and to none once it is gone.
    void showTag(const QString& tag, std::chrono::milliseconds deadline = kTagSearchDeadline);

    // The colour tags of the active tab's selection, written on a pool
    // thread. A toggle adds the tag (exact name) to every selected file as
    // soon as one lacks it, else takes it from all; clearing removes every
    // tag. Both refresh everything once written; a toggle without a
    // selection only beeps. Failed writes are not told: the refresh shows
    // what changed.
    QCoro::Task<> toggleTag(QString tag);
    QCoro::Task<> clearTags();

private:
    static QCoro::Task<> listTag(QPointer<AppState> state, QPointer<TabModel> tab, QString tag,
                                 std::chrono::milliseconds deadline);

    AppState& state_;

};

} // namespace tarnwick
