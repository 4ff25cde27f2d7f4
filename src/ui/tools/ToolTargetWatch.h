#pragma once

#include "core/panes/ToolTab.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace tarnwick {

class AppState;
class TabModel;

// The tab a tool that works on a listing reads, and word of every change
// that may alter what it reads there: the tool's source tab while it
// exists, else the active tab of the active pane. `generation` moves with
// every change, so a reader can keep what it worked out until it does.
// Main thread.
class ToolTargetWatch : public QObject {
    Q_OBJECT
public:
    ToolTargetWatch(AppState& app, ToolTab* tool, QObject* parent = nullptr);

    // Resolved afresh at every call.
    TabModel* targetTab() const;
    ToolTab* tool() const { return tool_; }
    // A view learns its tool once it is placed in the tool's page.
    void setTool(ToolTab* tool);
    AppState& app() const { return app_; }
    // Moves with every change signalled, and when the tab resolved is not
    // the one followed (a source tab that went without a word).
    qint64 generation() const;

Q_SIGNALS:
    // The active side or tab, the target tab, its shown rows, its selection
    // or the tool's sources changed.
    void changed();

private:
    void follow();
    void bump();

    AppState& app_;
    QPointer<ToolTab> tool_;
    QPointer<TabModel> followed_;
    QMetaObject::Connection rows_;
    QMetaObject::Connection selection_;
    QList<QMetaObject::Connection> toolConnections_;
    qint64 generation_ = 0;
};

} // namespace tarnwick
