#pragma once

#include <QWidget>

namespace tarnwick {

class StudioModel;
class StudioSlider;

// The content of the studio's "Cursor" card, for a pointer recorded apart
// from the picture: the "Size" (1…3) and "Smoothing" (0…1) sliders, 16
// apart, bound to the style's cursor scale and smoothing (every change
// restyles). Main thread; the model outlives the section.
class StudioCursorSection : public QWidget {
    Q_OBJECT
public:
    explicit StudioCursorSection(StudioModel& model, QWidget* parent = nullptr);

    StudioSlider& size() const { return *size_; }
    StudioSlider& smoothing() const { return *smoothing_; }

private:
    StudioSlider* size_;
    StudioSlider* smoothing_;
};

} // namespace tarnwick
