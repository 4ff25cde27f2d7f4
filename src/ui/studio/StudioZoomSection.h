#pragma once

#include <QWidget>

namespace tarnwick {

class DeckBadge;
class DeckSwitchRow;
class StudioModel;
class StudioSlider;

// The content of the studio's "Zoom" card: the "Zoom in where you
// clicked" switch, the "Depth" slider (1.25…3) while that switch is on,
// then the "Show clicks" switch, 16 apart, each bound to its field of the
// model's style (every change restyles).
//
// Contract (main thread; the model outlives the section):
// - Without a pointer track (a video from elsewhere, or no project) both
//   switches are disabled and keep what the style holds, the first one's
//   note says there are no clicks to follow, and "Depth" is hidden even
//   with zooms on.
// - `badge`, for the card's caption row, counts the zooms that play
//   (StudioSheetTexts::zoomBadgeText).
// - Follows the style, the zooms and the project as they change.
class StudioZoomSection : public QWidget {
    Q_OBJECT
public:
    explicit StudioZoomSection(StudioModel& model, QWidget* parent = nullptr);

    DeckSwitchRow& zoomSwitch() const { return *zoom_; }
    StudioSlider& depth() const { return *depth_; }
    DeckSwitchRow& ringsSwitch() const { return *rings_; }
    // Made with the section, placed by whoever shows the card.
    DeckBadge& badge() const { return *badge_; }

private:
    void refresh();

    StudioModel& model_;
    DeckSwitchRow* zoom_;
    StudioSlider* depth_;
    DeckSwitchRow* rings_;
    DeckBadge* badge_;
};

} // namespace tarnwick
