#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick::test {

// Runs `answer` on the modal alert once it is up, so a test can look at it
// and press one of its buttons.
inline void whenShown(const std::function<void(QMessageBox&)>& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no alert is shown";
            return;
        }
        answer(*box);
    });
}

// The alert's button with that title; a test failure when there is none.
inline QAbstractButton* buttonTitled(QMessageBox& box, const QString& title)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == title)
            return button;
    }
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
}

} // namespace tarnwick::test
