#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarnwick {

// Sees every left or right mouse press that lands inside a widget's
// rectangle, whichever of its widgets receives it (a table, a text field, a
// button, or nothing but the padding), and reports it without taking it
// away: the press always goes on to where it was going. An application
// event filter while the detector lives; presses in other windows, outside
// the rectangle, on widgets floating over it that are not its own (the
// assistant's card), or while the widget is not shown are not reported.
// Main thread only.
class PaneClickDetector : public QObject {
    Q_OBJECT
public:
    PaneClickDetector(QWidget& area, std::function<void()> onClick);
    ~PaneClickDetector() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        quint64 timestamp = 0;
        QPoint position;
        Qt::MouseButton button = Qt::NoButton;

        bool operator==(const Press&) const = default;
    };

    QPointer<QWidget> area_;
    std::function<void()> onClick_;
    Press last_;
};

} // namespace tarnwick
