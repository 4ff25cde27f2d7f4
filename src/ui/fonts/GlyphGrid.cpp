/*
 * Reads a face's characters on the work pool and draws them as a grid of tiles once they arrive on
 * the main thread. Column count, tile frames and height are static functions of a width, shared by
 * the widget's layout, its painting and callers that draw a grid themselves through paintTiles.
 * Until the characters arrive the list is empty and the height 0.
 */
#include "ui/fonts/GlyphGrid.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "ui/fonts/FaceSample.h"
#include "ui/fonts/FontManagerState.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarnwick {

GlyphGrid::GlyphGrid(FontManagerState& state, FontFace face, QWidget* parent)
    : QWidget(parent), state_(state), face_(std::move(face))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    font_ = FaceSample::sampleFont(state_.library(), face_, kGlyphSize, &inFace_);
    connect(&state_, &FontManagerState::lightPreviewChanged, this, [this] { update(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    // The job works on a copy of the face and never touches the widget. The grid may be destroyed
    // before the answer comes, hence the guarded pointer.
    answerOnMainThread(
        workPool(), [face = face_] { return FontLibrary::sampleCharacters(face, kLimit); },
        [grid = QPointer<GlyphGrid>(this)](QStringList characters) {
            if (!grid)
                return;
            grid->characters_ = std::move(characters);
            // Set even when the list is empty, which tells a face without characters from one
            // still being read. The signal goes last, so its receivers see the new state.
            grid->loaded_ = true;
            grid->updateGeometry();
            grid->update();
            Q_EMIT grid->loaded();
        });
}

// n tiles take 32n - 2, so one gap is added before dividing: 94 gives 96 / 32 = 3 columns, 93
// gives 2.
int GlyphGrid::columns(double width) { return std::max(1, int(std::floor((width + kGap) / (kTile + kGap)))); }

QRectF GlyphGrid::tileRect(int index) const { return tileRect(index, width()); }

QRectF GlyphGrid::tileRect(int index, double width)
{
    const int count = columns(width);
    // Adaptive columns share the width; each tile sits centred in its own.
    const double column = std::max(kTile, (width - kGap * (count - 1)) / count);
    const int row = index / count;
    const int at = index % count;
    const double x = at * (column + kGap) + (column - kTile) / 2;
    return {x, row * (kTile + kGap), kTile, kTile};
}

QColor GlyphGrid::tileFill() const { return tileFill(state_.lightPreview()); }

QColor GlyphGrid::tileInk() const { return tileInk(state_.lightPreview()); }

QColor GlyphGrid::tileFill(bool lightPreview)
{
    return lightPreview ? QColor::fromRgbF(0.95f, 0.95f, 0.95f) : Theme::elevated().resolve();
}

QColor GlyphGrid::tileInk(bool lightPreview) { return lightPreview ? QColor(Qt::black) : Theme::text().resolve(); }

int GlyphGrid::heightForWidth(int width) const { return gridHeight(characters_.size(), width); }

int GlyphGrid::gridHeight(qsizetype count, double width)
{
    // Without this, zero rows would give a height of -2.
    if (count == 0)
        return 0;
    // Rounds up: 7 tiles in 3 columns make 3 rows, 90 + 4 = 94 high.
    const auto rows = int((count + columns(width) - 1) / columns(width));
    return int(std::ceil(rows * kTile + (rows - 1) * kGap));
}

QSize GlyphGrid::sizeHint() const
{
    const int width = std::max(this->width(), int(kTile));
    return {width, heightForWidth(width)};
}

void GlyphGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintTiles(painter, {0, 0}, width(), characters_, font_, tileFill(), tileInk(), event->rect());
}

void GlyphGrid::paintTiles(QPainter& painter, QPointF origin, double width, const QStringList& characters,
                           const QFont& font, const QColor& fill, const QColor& ink, const QRectF& exposed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    for (int i = 0; i < characters.size(); ++i) {
        const QRectF tile = tileRect(i, width).translated(origin);
        if (!exposed.intersects(tile))
            continue;
        // Set again for each tile, as the character before it left the ink pen, which would
        // outline the fill.
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(tile, 4, 4);
        painter.setPen(ink);
        painter.drawText(tile, Qt::AlignCenter, characters[i]);
    }
    painter.restore();
}

} // namespace tarnwick
