/*
 * Mirrors one optional text of the state in a warning box, with follow() run on each change and
 * again after an answer.
 */
#include "ui/window/WindowAlert.h"

#include "state/AppState.h"
#include "ui/alerts/WarningAlert.h"

#include <QMessageBox>
#include <QWidget>

namespace tarnwick {

WindowAlert::WindowAlert(AppState& app, QWidget& window) : QObject(&window), app_(app), window_(window)
{
    connect(&app_, &AppState::alertTextChanged, this, [this] { follow(); });
    follow();
}

void WindowAlert::follow()
{
    const std::optional<QString> text = app_.alertText();
    if (!text) {
        if (box_)
            box_->close();
        return;
    }
    // The alert that is up is answered first; its answer shows this one.
    if (box_)
        return;
    box_ = showWarning(&window_, *text, {});
    connect(box_, &QDialog::finished, this, [this, shownText = *text] { answered(shownText); });
}

void WindowAlert::answered(const QString& text)
{
    // The box is still alive while it emits finished, so the pointer is emptied by hand; otherwise
    // follow() would take it for an alert still up.
    box_.clear();
    if (app_.alertText() == text)
        app_.setAlertText(std::nullopt);
    else
        follow();
}

} // namespace tarnwick
