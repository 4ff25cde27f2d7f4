#pragma once

#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace tarnwick::test {

// A widget that takes the focus and keeps every key typed on it (the
// modifier keys alone aside).
class KeyRecorder : public QWidget {
public:
    explicit KeyRecorder(QWidget* parent = nullptr, QSize hint = {200, 120}) : QWidget(parent), hint_(hint)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    QSize sizeHint() const override { return hint_; }
    void setHint(QSize hint)
    {
        hint_ = hint;
        updateGeometry();
    }

    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The modifier keys QTest presses around a key are not keys typed.
        static const QList<int> modifierKeys{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta};
        if (modifierKeys.contains(event->key()))
            return;
        keys.append(event->key());
        event->accept();
    }

private:
    QSize hint_;
};

} // namespace tarnwick::test
