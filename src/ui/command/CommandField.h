#pragma once

#include <QLineEdit>

namespace tarnwick {

// The one-line input of the command-line panel: monospaced 12 points, no
// frame, one line that scrolls sideways. Return submits, Up and Down step
// the history; other keys edit as in any line edit. Main thread.
class CommandField : public QLineEdit {
    Q_OBJECT
public:
    explicit CommandField(QWidget* parent = nullptr);

Q_SIGNALS:
    void submitted();
    void history(bool up);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tarnwick
