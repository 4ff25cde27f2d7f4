#pragma once

#include "ui/kit/EasedValue.h"

#include <QAbstractButton>

namespace tarnwick {

// The eject control laid over the trailing end of an ejectable sidebar
// row: the eject glyph, brighter while the pointer is over it, in a frame
// that is wholly clickable. The row sets its tip and name and answers the
// click. Main thread.
class SidebarEjectButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 22;
    static constexpr int kHeight = 25;

    explicit SidebarEjectButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    EasedValue hover_;
};

} // namespace tarnwick
