/*
 * Shows eight camera positions around an empty centre and reports which one is pressed. The grid
 * keeps no selection: each cell compares the spot named by `selected` with its own while painting,
 * and a press only calls `choose`. A value changed elsewhere shows at the cells' next paint, so
 * the owner has to update them, as StudioCameraCard::refresh does.
 */
#include "ui/studio/StudioCameraSpots.h"

#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <optional>

namespace tarnwick {

namespace {

constexpr double kRadius = 4;
constexpr double kIdleOpacity = 0.10;

// The grid's cells in reading order; none in the centre.
constexpr std::array<std::optional<CameraSpot::Value>, 9> kLayout{
    CameraSpot::topLeft, CameraSpot::top,        CameraSpot::topRight, CameraSpot::left,       std::nullopt,
    CameraSpot::right,   CameraSpot::bottomLeft, CameraSpot::bottom,   CameraSpot::bottomRight,
};

} // namespace

CameraSpotCell::CameraSpotCell(CameraSpot spot, std::function<bool()> selected, QWidget* parent)
    : QAbstractButton(parent), spot_(spot), selected_(std::move(selected))
{
    setFixedSize(kSize);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(spot.rawValue());
}

QColor CameraSpotCell::plate() const
{
    return isSelected() ? signalOrange() : DeckColors::at(Theme::text().resolve(), kIdleOpacity);
}

void CameraSpotCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(shape, plate());
}

StudioCameraSpots::StudioCameraSpots(std::function<CameraSpot()> selected, std::function<void(CameraSpot)> choose,
                                     QWidget* parent)
    : QWidget(parent), centre_(new QWidget(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kGap);
    for (int index = 0; index < int(kLayout.size()); ++index) {
        // Reading order to grid place: index 5 gives row 1, column 2, the right edge's middle.
        const int row = index / 3;
        const int column = index % 3;
        // Index 4, the centre, gets a plain widget of a cell's size, whose place centre() reports.
        // It is not in cells_, so from there on the list runs one behind the layout: cells_[4] is
        // the right cell.
        if (!kLayout[index]) {
            centre_->setFixedSize(CameraSpotCell::kSize);
            grid->addWidget(centre_, row, column);
            continue;
        }
        const CameraSpot spot = *kLayout[index];
        // Both functions are captured by value, since the constructor's parameters are gone by the
        // time a cell paints or is pressed.
        auto* cell = new CameraSpotCell(spot, [selected, spot] { return selected() == spot; }, this);
        connect(cell, &QAbstractButton::clicked, this, [choose, spot] { choose(spot); });
        grid->addWidget(cell, row, column);
        cells_.append(cell);
    }
    // The grid stays at 3 × 26 + 2 × 4 = 86 by 3 × 18 + 2 × 4 = 62 points.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Null for a spot that has no cell, so callers must check.
CameraSpotCell* StudioCameraSpots::cell(CameraSpot spot) const
{
    for (CameraSpotCell* each : cells_)
        if (each->spot() == spot)
            return each;
    return nullptr;
}

QRect StudioCameraSpots::centre() const { return centre_->geometry(); }

} // namespace tarnwick
