#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace tarnwick {

class EasedValue;

// A selectable tile naming one output format: the title as given (format
// names are never translated), content font 13, medium and in `Theme.pane`
// when selected, regular in `Theme.text` otherwise, one line shrinking to
// 70 % before it is cut, inset 6 points; it fills the offered width and is
// at least 40 points tall. Fill, corners Theme::radius(11): selected
// `Theme.text` at 92 % (under the pointer too); otherwise on glass
// `Theme.glassFill`, else `Theme.elevated`, at 80 % and fully under the
// pointer. Hover and selection changes ease over 0.12 s unless the
// desktop asks for less motion. A click runs the action, also when the
// tile is already selected; callers add tooltip and disabled state. For
// assistive tools the tile is a checkable button, checked when selected.
// Main thread.
class FormatTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kTitleSize = 13;
    static constexpr double kLeastScale = 0.7;
    static constexpr double kMinimumHeight = 40;

    FormatTile(const QString& title, bool selected, std::function<void()> action, QWidget* parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // The colour the tile is filled with now, and once its easing ends.
    QColor fill() const;
    QColor targetFill() const;
    QColor ink() const;
    QFont titleFont() const;
    bool isHovered() const { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The caller decides what is selected; a click never checks the tile.
    void nextCheckState() override {}

private:
    QColor fillFor(double selected, double hover) const;

    std::function<void()> action_;
    bool hovered_ = false;
    EasedValue* selectedAmount_;
    EasedValue* hoverAmount_;
};

} // namespace tarnwick
