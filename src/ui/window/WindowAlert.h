#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace tarnwick {

class AppState;

// The window's alert for the failures commands report through the state's
// alertText (a failed eject, extraction or archive add): while the text is
// set, one warning with the text as its message and one OK, window-modal
// over the window (open(), never exec()).
//
// Contract:
// - One alert at a time. OK clears alertText when it still holds the text
//   that alert showed; a text set while it was up is shown next, after it.
// - A text cleared by someone else closes the alert.
// Main thread.
class WindowAlert : public QObject {
    Q_OBJECT
public:
    WindowAlert(AppState& app, QWidget& window);

    // The alert on screen, if any.
    QMessageBox* shown() const { return box_; }

private:
    void follow();
    void answered(const QString& text);

    AppState& app_;
    QWidget& window_;
    QPointer<QMessageBox> box_;
};

} // namespace tarnwick
