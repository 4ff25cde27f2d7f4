#pragma once

#include "capture/studio/CameraSpot.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

namespace tarnwick {

// One cell of the camera's position grid: a plain 26 × 18 button with a
// rounded plate (radius 4) in the signal orange while its spot is the
// selected one, else the text colour at 10 %; its accessible name is the
// spot's raw text. Main thread.
class CameraSpotCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QSize kSize{26, 18};

    CameraSpotCell(CameraSpot spot, std::function<bool()> selected, QWidget* parent = nullptr);

    CameraSpot spot() const { return spot_; }
    bool isSelected() const { return selected_(); }
    QColor plate() const;
    QSize sizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CameraSpot spot_;
    std::function<bool()> selected_;
};

// Where the camera sits, as three rows of three cells 4 apart: the corners
// and the middles of the edges around an empty centre that does nothing.
// The selected cell is the one `selected` names at each paint; pressing a
// cell hands its spot to `choose`, the selected one too. Main thread.
class StudioCameraSpots : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 4;

    StudioCameraSpots(std::function<CameraSpot()> selected, std::function<void(CameraSpot)> choose,
                      QWidget* parent = nullptr);

    // The eight cells, in reading order (top left first).
    const QList<CameraSpotCell*>& cells() const { return cells_; }
    CameraSpotCell* cell(CameraSpot spot) const;
    // Where the empty centre lies.
    QRect centre() const;

private:
    QList<CameraSpotCell*> cells_;
    QWidget* centre_;
};

} // namespace tarnwick
