/*
 * Builds the small stack of progress bar and text line that a footer shows during a job, and hands
 * back pointers to its parts.
 */
#include "ui/deck/DeckProgressColumn.h"

#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tarnwick {

DeckProgressColumn deckProgressColumn(int widest)
{
    DeckProgressColumn made;
    // Made without a parent, so the caller must place it in a layout or give it one; the layout
    // makes bar and line its children.
    made.column = new QWidget;
    auto* stack = new QVBoxLayout(made.column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(5);
    made.bar = new ToolProgressBar(signalOrange);
    made.bar->setMinimumWidth(120);
    made.bar->setMaximumWidth(widest);
    stack->addWidget(made.bar);
    made.line = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
    stack->addWidget(made.line);
    return made;
}

} // namespace tarnwick
