#pragma once

#include "ui/deck/DeckProblems.h"

#include <QList>
#include <QWidget>

namespace tarnwick {

// The place of a tool page's problems card: the card (DeckProblems, at most
// `limit` rows) of the last run's failures once the run has ended, made
// again only when the failures change; hidden and empty while the run goes
// on or nothing failed. Main thread.
class DeckProblemsSlot : public QWidget {
    Q_OBJECT
public:
    explicit DeckProblemsSlot(int limit, QWidget* parent = nullptr);

    void show(const QList<DeckProblems::Failure>& failures, bool running);
    // The card shown; none while hidden.
    DeckProblems* problems() const { return problems_; }

private:
    const int limit_;
    DeckProblems* problems_ = nullptr;
    QList<DeckProblems::Failure> shown_;
};

} // namespace tarnwick
