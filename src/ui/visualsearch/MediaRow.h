#pragma once

#include <QWidget>

namespace tarnwick {

class PillSwitch;
class VisualSearchState;

// "Show" and the media switch (All, Images, Videos; accent style, at most
// 260 wide): it shows the stored choice, an unknown stored word as All, and
// a pick stores the choice and repeats what the view shows for it
// (VisualSearchState::setMediaSelection). Main thread.
class MediaRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMostSwitchWidth = 260;

    explicit MediaRow(VisualSearchState& state, QWidget* parent = nullptr);

    PillSwitch& choice() const { return *switch_; }

private:
    VisualSearchState& state_;
    PillSwitch* switch_;
};

} // namespace tarnwick
