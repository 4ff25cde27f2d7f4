/*
 * Decides whether a tool page has a problems card, building it on demand and deleting it when the
 * run restarts or the failures change.
 */
#include "ui/deck/DeckProblemsSlot.h"

#include <QVBoxLayout>

namespace tarnwick {

DeckProblemsSlot::DeckProblemsSlot(int limit, QWidget* parent) : QWidget(parent), limit_(limit)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
}

void DeckProblemsSlot::show(const QList<DeckProblems::Failure>& failures, bool running)
{
    const bool shows = !failures.isEmpty() && !running;
    // An equal list leaves the present card untouched; clearing shown_ with the card keeps the two
    // in step.
    if (!shows || failures != shown_) {
        delete problems_;
        problems_ = nullptr;
        shown_.clear();
    }
    if (shows && !problems_) {
        problems_ = new DeckProblems(failures, limit_);
        layout()->addWidget(problems_);
        shown_ = failures;
    }
    setVisible(problems_ != nullptr);
}

} // namespace tarnwick
