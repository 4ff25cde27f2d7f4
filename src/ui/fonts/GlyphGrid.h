#pragma once

#include "fonts/library/FontFace.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPainter;

namespace tarnwick {

class FontManagerState;

// The characters a face covers, one 30-point tile each, in columns at
// least 30 points wide with 2-point gaps across the width it is given
// (never fewer than one), rows 2 points apart. Each tile shows its
// character centred in the face's font at 22 (the system font at 22 when
// the face cannot be drawn) on a rounded 4-point fill: near-white with a
// black character under the light preview, else the raised surface with
// the theme's text. At most 120 characters, read on the work pool; a face
// whose file is gone has none. Only the tiles a paint reaches are drawn.
// Main thread.
class GlyphGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLimit = 120;
    static constexpr double kTile = 30;
    static constexpr double kGap = 2;
    static constexpr double kGlyphSize = 22;

    GlyphGrid(FontManagerState& state, FontFace face, QWidget* parent = nullptr);

    const QStringList& characters() const { return characters_; }
    // The characters have been read.
    bool isLoaded() const { return loaded_; }
    // Columns for a width, and tile i's frame at the present width.
    static int columns(double width);
    QRectF tileRect(int index) const;
    static QRectF tileRect(int index, double width);
    // The height of `count` tiles across `width`; 0 for none.
    static int gridHeight(qsizetype count, double width);
    // The tile's fill and ink as drawn now, and under the preview given.
    QColor tileFill() const;
    QColor tileInk() const;
    static QColor tileFill(bool lightPreview);
    static QColor tileInk(bool lightPreview);
    // Draws the tiles of a grid `width` wide whose top left is `origin`,
    // those that meet `exposed`; for views that draw grids themselves.
    static void paintTiles(QPainter& painter, QPointF origin, double width, const QStringList& characters,
                           const QFont& font, const QColor& fill, const QColor& ink, const QRectF& exposed);
    // The face's font, or the system font, at 22.
    const QFont& glyphFont() const { return font_; }
    bool inFaceFont() const { return inFace_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FontManagerState& state_;
    FontFace face_;
    QStringList characters_;
    bool loaded_ = false;
    QFont font_;
    bool inFace_ = false;
};

} // namespace tarnwick
