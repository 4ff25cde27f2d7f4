#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QShortcut>

namespace tarnwick {

// The widget a page's default action belongs to: Return reaches the
// default action while the focus is anywhere inside it. ToolDeckScaffold
// sets itself; without one the button's window is the scope.
struct DefaultActionScopeKey {
    static constexpr const char* name = "defaultActionScope";
    using Value = QPointer<QWidget>;
    static Value defaultValue() { return nullptr; }
};

// Makes Return (and Enter) click `button` while the tool it belongs to is
// the one in front.
//
// Contract:
// - One shortcut with Qt::WidgetWithChildrenShortcut on the scope
//   (DefaultActionScopeKey as it reaches the button, else its window),
//   looked up again when the button is shown or moved.
// - The shortcut is enabled only while ToolTabActiveKey reaches the button
//   as true (a sheet keeps the default, true) and the button is enabled,
//   itself and its parents; so among several tool tabs only the one in
//   front reacts, and a button disabled from outside does not either.
// - Lives as long as the button. Main thread.
class ActiveToolDefaultAction : public QObject {
    Q_OBJECT
public:
    explicit ActiveToolDefaultAction(QAbstractButton& button);

    QShortcut* shortcut() const { return shortcut_; }
    bool armed() const { return shortcut_ && shortcut_->isEnabled(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rescope();
    void rearm();

    QAbstractButton& button_;
    QPointer<QShortcut> shortcut_;
};

} // namespace tarnwick
