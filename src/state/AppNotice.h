#pragma once

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace tarnwick {

// The short message the main window shows over its content: a result or a
// refusal, with at most one button. A notice is identified by its id: two
// notices with one id are the same notice, whatever their texts.
struct AppNotice {
    struct Action {
        QString title;
        // Called on the main thread when the button is pressed.
        std::function<void()> run;
    };

    QUuid id = QUuid::createUuid();
    QString title;
    QString text;
    std::optional<Action> action;
    bool failed = false;

    friend bool operator==(const AppNotice& a, const AppNotice& b) { return a.id == b.id; }
};

} // namespace tarnwick
