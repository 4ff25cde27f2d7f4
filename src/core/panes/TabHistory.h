#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

namespace tarnwick {

// Where a tab has been: the back and forward stacks, the most recent last,
// and the crumb trail of the path it moves along.
//
// Observable: every field notifies only when a write changes it. Main
// thread only.
class TabHistory : public QObject {
    Q_OBJECT
public:
    const QList<QUrl>& backStack() const { return backStack_; }
    const QList<QUrl>& forwardStack() const { return forwardStack_; }
    // The deepest folder of the path the tab moves along: kept while the tab
    // goes up inside it, replaced when it leaves it. None until the first move.
    const std::optional<QUrl>& crumbTrail() const { return crumbTrail_; }

    // A move away from `left` to a new folder: it goes on the back stack and
    // the forward stack empties.
    void recordDeparture(const QUrl& left);
    // One step back or forward from `current`: the target, with `current`
    // pushed on the other stack; none, changing nothing, when the stack is empty.
    std::optional<QUrl> step(bool back, const QUrl& current);
    // The crumb trail after a move from `previous` to `url`.
    void followMove(const QUrl& previous, const QUrl& url);

Q_SIGNALS:
    void backStackChanged();
    void forwardStackChanged();
    void crumbTrailChanged();

private:
    void setBackStack(QList<QUrl> stack);
    void setForwardStack(QList<QUrl> stack);

    QList<QUrl> backStack_;
    QList<QUrl> forwardStack_;
    std::optional<QUrl> crumbTrail_;
};

} // namespace tarnwick
