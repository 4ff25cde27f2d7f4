#pragma once

#include <QPointer>
#include <QWidget>

namespace tarnwick {

class FittedPicture;
class RoundPlayButton;
class StudioPreviewPlayer;
class ThemeSlider;
class ThemeText;

// The studio's live preview: the player's current frame shown whole,
// letterboxed on black (never cropped), and under it a play/pause button,
// a scrub slider over the item's length with the time, and a note when the
// preview is silent. No full-screen button.
//
// Contract (main thread):
// - `setPlayer` re-points the view only when given another player object:
//   the same one again changes nothing. Replacing the player's item needs
//   no call: the view follows the player's signals.
// - The button plays and pauses; dragging the slider seeks the player at
//   every position (exactly), pausing it for the drag and playing on after
//   when it was playing.
class StudioPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit StudioPlayerView(StudioPreviewPlayer* player = nullptr, QWidget* parent = nullptr);
    ~StudioPlayerView() override;

    StudioPreviewPlayer* player() const { return player_; }
    void setPlayer(StudioPreviewPlayer* player);

    FittedPicture& picture() const { return *picture_; }
    RoundPlayButton& playButton() const { return *play_; }
    ThemeSlider& scrubber() const { return *scrubber_; }
    ThemeText& timeText() const { return *time_; }
    ThemeText& note() const { return *note_; }

private:
    void showFrame();
    void showItem();
    void showTime();
    void showRate();
    void showNote();
    void togglePlay();

    QPointer<StudioPreviewPlayer> player_;
    FittedPicture* picture_;
    RoundPlayButton* play_;
    ThemeSlider* scrubber_;
    ThemeText* time_;
    ThemeText* note_;
    bool resumeAfterDrag_ = false;
};

} // namespace tarnwick
