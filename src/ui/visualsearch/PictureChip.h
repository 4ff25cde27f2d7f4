#pragma once

#include <QWidget>

class QAbstractButton;

namespace tarnwick {

class ThemeText;
class VisualSearchState;

// The sample picture of a visual search with its name and a button that
// removes it, shown while the state holds a picture.
//
// Contract:
// - Window form: the picture filling a 26-point square (corners
//   Theme::radius(5)), the name in the content font 12 cut in the middle
//   at 220 points, and the "xmark.circle.fill" button.
// - Tab form: the picture in a square of 36 points (30 when compact,
//   corners Theme::radius(9)), the name at 13 medium over "This picture, or
//   a part of it", a spacer, and the "xmark" button in a 28-point frame.
// - The button is titled "Remove the picture" and calls removePicture.
// Main thread.
class PictureChip : public QWidget {
    Q_OBJECT
public:
    enum class Form { window, tab };

    PictureChip(VisualSearchState& state, Form form, QWidget* parent = nullptr);

    void setCompact(bool compact);
    int pictureSide() const;
    ThemeText& name() const { return *name_; }
    QAbstractButton& removeButton() const { return *remove_; }

private:
    class Picture;
    void refresh();

    VisualSearchState& state_;
    Form form_;
    bool compact_ = false;
    Picture* picture_;
    ThemeText* name_;
    QAbstractButton* remove_;
};

} // namespace tarnwick
