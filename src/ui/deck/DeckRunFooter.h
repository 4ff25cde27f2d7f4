#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class DeckFooter;

// The footer of a tool page that runs a job (a DeckFooter): the main button
// at its end, and before it either the running part, Stop and then a column
// (5 apart) of the run's bar, at most 220 wide, over its status line, or the
// idle part, the dismiss button and then the idle texts, each stretching;
// 16 apart in either row. setRunning chooses the part. Main thread.
class DeckRunFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 220;

    struct Parts {
        QWidget* main;
        QWidget* stop;
        QWidget* bar;
        QWidget* status;
        QWidget* dismiss;
        QList<QWidget*> idle;
    };

    explicit DeckRunFooter(const Parts& parts, QWidget* parent = nullptr);

    void setRunning(bool running);
    DeckFooter& footer() const { return *footer_; }

private:
    QWidget* running_;
    QWidget* idle_;
    DeckFooter* footer_;
};

} // namespace tarnwick
