#pragma once

#include <QWidget>

namespace tarnwick {

class DeckMenu;
class StudioModel;
class StudioSlider;

// The content of the studio's "Frame" card: the "Proportion" menu (As
// recorded, 16:9, 9:16, 1:1, 4:5) on one row with its label, then the
// "Padding" (0…0.25), "Rounded corners" (0…0.08) and "Shadow" (0…1)
// sliders, 16 apart. Each control edits its field of the model's style
// through the style binding (so every change restyles) and shows what the
// style holds as it changes. Main thread; the model outlives the section.
class StudioFrameSection : public QWidget {
    Q_OBJECT
public:
    explicit StudioFrameSection(StudioModel& model, QWidget* parent = nullptr);

    DeckMenu& proportion() const { return *proportion_; }
    StudioSlider& padding() const { return *padding_; }
    StudioSlider& corners() const { return *corners_; }
    StudioSlider& shadow() const { return *shadow_; }

private:
    void refresh();

    DeckMenu* proportion_;
    StudioSlider* padding_;
    StudioSlider* corners_;
    StudioSlider* shadow_;
};

} // namespace tarnwick
