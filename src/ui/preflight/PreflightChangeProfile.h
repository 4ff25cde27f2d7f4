#pragma once

#include <QAbstractButton>
#include <QString>

namespace tarnwick {

class PreflightSheetState;
class ThemedPopover;

// "Change profile" on the card of a failing file finding: the text colour
// at 92 % with the pane colour's words (12 medium) and an up-right arrow,
// corners of the theme's radius for 10. A press opens its popover of the
// loaded profiles (the current one checked), which is open while the
// state's pickProfile is this finding's id; choosing a profile sets it and
// closes the popover, choosing the current one changes nothing. The
// popover is made on the first press. Main thread; the state outlives it.
class PreflightChangeProfile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPopoverWidth = 260;

    PreflightChangeProfile(PreflightSheetState& state, QString itemID, QWidget* parent = nullptr);

    // None before the first press.
    ThemedPopover* popover() const { return popover_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* profileList();
    void follow();

    PreflightSheetState& state_;
    QString itemID_;
    ThemedPopover* popover_ = nullptr;
};

} // namespace tarnwick
