#pragma once

#include "ui/fonts/FontManagerState.h"

#include <QWidget>

class QLineEdit;

namespace tarnwick {

class FontAddFlow;

// The sidebar's inline name field for a new collection or library folder:
// one line bound to the draft name, in the content font 13, on the
// elevated colour in a rounded rectangle outlined with the accent at 80 %,
// 8 points in from the sides and 2 above and below.
//
// Contract:
// - Typing sets the draft name; Return and the loss of the focus commit
//   it; Escape cancels (and the focus loss after that commits nothing,
//   the naming being over). A field only ends its own naming: the focus
//   loss of one going away never commits the naming that replaced it.
// - It asks for the focus once it is shown, again a moment later while
//   the add menu is still closing.
// Main thread.
class FontNamingField : public QWidget {
    Q_OBJECT
public:
    FontNamingField(FontAddFlow& flow, FontManagerState::Naming naming, QWidget* parent = nullptr);

    FontManagerState::Naming naming() const { return naming_; }
    QLineEdit& editor() const { return *editor_; }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    FontAddFlow& flow_;
    FontManagerState::Naming naming_;
    QLineEdit* editor_;
    bool asked_ = false;
};

} // namespace tarnwick
