#pragma once

#include "media/split/SplitVideoModel.h"

#include <QWidget>

namespace tarnwick {

class ShotStrip;
class ShotTiles;
class ThemeSlider;
class ThemeText;

// The content of the split tool's "Shots" card, 16 apart: the strip, the
// sensitivity slider in orange over "Fewer cuts" and "More cuts" (6
// apart; every move is stored and cuts again at once; disabled while
// saving), the tiles and the hint on clicks and right-clicks.
// Main thread.
class ShotTimeline : public QWidget {
    Q_OBJECT
public:
    explicit ShotTimeline(SplitVideoModel& model, QWidget* parent = nullptr);

    ShotStrip& strip() const { return *strip_; }
    ThemeSlider& slider() const { return *slider_; }
    ShotTiles& tiles() const { return *tiles_; }
    ThemeText& hint() const { return *hint_; }

private:
    void follow();

    SplitVideoModel& model_;
    ShotStrip* strip_;
    ThemeSlider* slider_;
    ShotTiles* tiles_;
    ThemeText* hint_;
};

} // namespace tarnwick
