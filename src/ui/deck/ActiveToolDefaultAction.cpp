#include "ui/deck/ActiveToolDefaultAction.h"

#include "ui/deck/DeckFlags.h"
#include "ui/kit/ViewEnvironment.h"

#include <QEvent>

namespace tarnwick {

ActiveToolDefaultAction::ActiveToolDefaultAction(QAbstractButton& button) : QObject(&button), button_(button)
{
    button.installEventFilter(this);
    DeckFlags::watch(button, [this] { rescope(); });
    ViewEnvironment::follow<DefaultActionScopeKey>(button, [this] { rescope(); });
    rescope();
}

void ActiveToolDefaultAction::rescope()
{
    QWidget* scope = ViewEnvironment::value<DefaultActionScopeKey>(button_);
    if (!scope)
        scope = button_.window();
    if (!shortcut_ || shortcut_->parent() != scope) {
        // The button is often rescoped from its Show event, while Qt shows
        // the old scope's children from a copy of their list: the old
        // shortcut may stand in that list, so it goes quiet now and goes
        // away on a later turn.
        if (shortcut_) {
            shortcut_->setEnabled(false);
            shortcut_->disconnect();
            shortcut_->deleteLater();
        }
        shortcut_ = new QShortcut(scope);
        shortcut_->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        shortcut_->setContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut belongs to the button, whoever holds it.
        connect(this, &QObject::destroyed, shortcut_, &QObject::deleteLater);
        connect(shortcut_, &QShortcut::activated, &button_, [this] {
            if (button_.isEnabled())
                button_.click();
        });
    }
    rearm();
}

void ActiveToolDefaultAction::rearm()
{
    if (shortcut_)
        shortcut_->setEnabled(DeckFlags::toolActive(button_) && button_.isEnabled());
}

bool ActiveToolDefaultAction::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        rearm();
    return false;
}

} // namespace tarnwick
