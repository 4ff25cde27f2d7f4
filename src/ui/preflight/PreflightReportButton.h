#pragma once

#include "ui/menus/ThemedMenuButton.h"

namespace tarnwick {

// The footer's Report menu: "Report" (12) and a dim chevron 6 apart,
// padded 14 at the sides, 26 high, on the glass card colour (else the
// raised one) inside a line of the control outline, corners of the
// theme's radius for 6; drawn at 45 % while disabled. Its menu holds "Copy
// Report" and "Save Report…". Main thread.
class PreflightReportButton : public ThemedMenuButton {
    Q_OBJECT
public:
    static constexpr double kHeight = 26;
    static constexpr double kPadding = 14;
    static constexpr double kDisabledOpacity = 0.45;

    PreflightReportButton(std::function<void()> copy, std::function<void()> save, QWidget* parent = nullptr);

    static void buildMenu(MenuModel& menu, const std::function<void()>& copy, const std::function<void()>& save);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarnwick
