#pragma once

#include <QObject>

namespace tarnwick {

// The program's one model of upcoming meetings, so far only the part the
// header reads: whether it shows the meetings button. Nothing reads a
// calendar yet, so nothing turns the button on. Main thread.
class MeetingCenter : public QObject {
    Q_OBJECT
public:
    static MeetingCenter& shared();

    bool showsButton() const { return showsButton_; }
    void setShowsButton(bool shows);

Q_SIGNALS:
    void showsButtonChanged();

private:
    MeetingCenter() = default;

    bool showsButton_ = false;
};

} // namespace tarnwick
