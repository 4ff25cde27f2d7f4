#pragma once

#include <QEvent>
#include <QObject>

#include <initializer_list>
#include <vector>

namespace tarnwick::test {

// Counts the events of the given types that `watched` receives while the
// counter lives.
class EventCounter : public QObject {
public:
    EventCounter(QObject& watched, std::initializer_list<QEvent::Type> types) : types_(types)
    {
        watched.installEventFilter(this);
    }

    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        for (const QEvent::Type type : types_)
            count_ += event->type() == type ? 1 : 0;
        return false;
    }

private:
    std::vector<QEvent::Type> types_;
    int count_ = 0;
};

} // namespace tarnwick::test
