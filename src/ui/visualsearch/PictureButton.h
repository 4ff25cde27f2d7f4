#pragma once

#include <QAbstractButton>

namespace tarnwick {

// The button that chooses a picture to search by, with the tooltip
// "Search by picture — choose a screenshot or a part of one (or paste it
// with Ctrl+V, or drop it here)".
//
// Contract:
// - Window form: the "plus.circle" symbol at 14 points in the dim text
//   colour, plain; accessible as "Search by picture".
// - Tab form: "photo.badge.plus" at 15 points and "Add image" (content
//   font 12, one line) 8 apart in the text colour, padded 14 at the sides
//   and 10 above and below, on a rounded rectangle (Theme::radius(11)) of
//   the text colour at 7 %, which is also where it takes clicks.
// Main thread; it redraws on theme changes as every widget repaints.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Form { window, tab };

    explicit PictureButton(Form form, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form form_;
};

} // namespace tarnwick
