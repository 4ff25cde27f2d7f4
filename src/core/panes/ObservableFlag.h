#pragma once

#include <QObject>

namespace tarnwick {

// One observable on/off value: a view that shows it listens to isOnChanged,
// which is emitted only when the stored value really changes, so writing
// the same value again redraws nothing. Main thread only.
class ObservableFlag : public QObject {
    Q_OBJECT
public:
    explicit ObservableFlag(bool isOn = false, QObject* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setIsOn(bool isOn);

Q_SIGNALS:
    void isOnChanged(bool isOn);

private:
    bool isOn_;
};

} // namespace tarnwick
