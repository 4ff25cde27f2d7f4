#pragma once

#include "core/layout/SidebarSection.h"
#include "ui/kit/EasedValue.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <optional>

namespace tarnwick {

class AppState;
class MenuModel;

// The header of one sidebar section: its title in upper case, a chevron
// and, for a section whose content table gives one, an accessory at the
// trailing end (the share section's destination switch).
//
// Contract:
// - A click folds or unfolds the section (the state's collapsed set); the
//   chevron points down while open and right while folded, turning over
//   0.2 s, at once while the desktop asks for less motion. Hover fades the
//   title and chevron over 0.12 s, likewise.
// - A drag carries the section's raw value as plain text. A drop of plain
//   text that names a section moves that section in front of this one and
//   into this one's area (SidebarLayout::moveSidebarSection); any other text is
//   refused. While such a drag hovers, a 2-point accent capsule lies along
//   the top edge.
// - A right click opens a themed menu with one entry, "Move to Main" for a
//   section on the sub page, else "Move to Sub".
// - Padded 4 points on top when first in its area, else 12, and 4 below;
//   the accessory is inset `switchInset` from the trailing edge of the
//   header's content.
// Main thread.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleSize = 11;

    // `accessory`, when given, becomes the header's child.
    SectionHeader(AppState& app, SidebarSection section, QWidget* accessory = nullptr, QWidget* parent = nullptr);

    SidebarSection section() const { return section_; }
    bool isFirst() const { return isFirst_; }
    int switchInset() const { return switchInset_; }
    void setPlacement(bool isFirst, int switchInset);
    QWidget* accessory() const { return accessory_; }

    bool isTargeted() const { return targeted_; }
    bool isHovered() const { return hovered_; }
    // The chevron's turn as drawn now: 0 upright (open), -90 folded.
    double chevronAngle() const { return -90 * folded_.value(); }
    QString shownTitle() const;
    QFont titleFont() const;
    QColor titleColor() const;

    // What a click and the menu do.
    void toggle();
    void buildMenu(MenuModel& menu);
    // Whether a drop of this text moves a section here; does the move.
    bool dropText(const QString& text);
    // The picture a drag shows: the title on a raised rounded plate.
    QPixmap dragPicture() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int topPadding() const { return isFirst_ ? 4 : 12; }
    void followState(bool animated);
    QSize accessorySize() const;
    void placeAccessory();
    void setTargeted(bool targeted);

    AppState& app_;
    const SidebarSection section_;
    QWidget* accessory_;
    bool isFirst_ = false;
    int switchInset_ = 13;
    bool targeted_ = false;
    bool hovered_ = false;
    EasedValue hover_;
    EasedValue folded_;
    std::optional<QPoint> pressPoint_;
};

} // namespace tarnwick
