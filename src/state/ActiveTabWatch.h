#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace tarnwick {

class AppState;
class TabModel;

// Follows the active tab of the active side's pane: `changed` comes when
// another tab becomes that tab (another side, another tab of the pane, a
// tab closed or opened) and when that tab goes to another folder or its
// title text changes. Main thread.
class ActiveTabWatch : public QObject {
    Q_OBJECT
public:
    explicit ActiveTabWatch(AppState& app, QObject* parent = nullptr);

    TabModel* tab() const { return tab_; }

Q_SIGNALS:
    void changed();

private:
    void follow();

    AppState& app_;
    QPointer<TabModel> tab_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
