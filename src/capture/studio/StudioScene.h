#pragma once

#include "capture/studio/CaptionLine.h"
#include "capture/studio/CursorTrack.h"
#include "capture/studio/StudioCamera.h"
#include "capture/studio/StudioMark.h"
#include "capture/studio/StudioPicture.h"
#include "capture/studio/StudioPictureCache.h"
#include "capture/studio/StudioStyle.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <array>
#include <functional>
#include <optional>

namespace tarnwick::StudioRender {

// The zoom track's settings a style holds; what a scene's camera, and
// anything placed over its picture, is built with.
StudioCamera::Settings zoomSettings(const StudioStyle& style);

// Everything about one recording and one style that stays the same from
// frame to frame, and the drawing of every studio frame from it, for the
// preview and the export alike.
//
// Coordinates: the canvas is output pixels with Qt's origin at the top-left,
// y downwards; unit coordinates locate things in the recorded area, 0…1 from
// the left and from the top. A zoom view is a unit square (StudioCamera).
// Sizes of drawn things are given for an output whose shorter side is 1080
// pixels and scale with `unit`.
//
// Threads: built on any thread, then rendered from several at once (the
// preview's compositor and an export's). Only the text and picture caches
// change; one lock guards both and is held while a missing entry is made,
// so two renders needing the same new text make it once. The text cache is
// emptied when it passes 200 entries.
class Scene {
public:
    // Never fails. `font` is the text face (studioFont(); tests pin one).
    Scene(const StudioStyle& style, const std::optional<CursorTrack>& track, const QList<CaptionLine>& captions,
          QSizeF source, double duration, const QFont& font);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const StudioStyle& style() const { return style_; }
    const StudioCamera& camera() const { return camera_; }
    const std::optional<CursorTrack>& track() const { return track_; }
    // The path the cursor is drawn along: the track smoothed with a lag of
    // min(cursorSmoothing, 1) × 0.23 + 0.02 s, the track itself when the
    // smoothing is 0.001 or less; none without a track.
    const std::optional<CursorTrack>& cursorPath() const { return cursorPath_; }
    QSizeF source() const { return source_; }
    QSize canvas() const { return canvas_; }
    QRect frame() const { return frame_; }
    const QImage& background() const { return background_; }
    // The drop shadow under the video, canvas-sized; none when the style's
    // shadow is 0.01 or less or its padding 0.005 or less.
    const std::optional<QImage>& shadow() const { return shadow_; }
    // The video's corner radius: the style's corner × the shorter canvas
    // side, at most half the frame's shorter side.
    double cornerRadius() const { return radius_; }
    const QImage& ring() const { return ring_; }
    // One entry a cursor shape of the track; none where its PNG does not
    // decode.
    const QList<std::optional<QImage>>& cursors() const { return cursors_; }
    const QList<CaptionLine>& captions() const { return captions_; }
    double unit() const { return unit_; }
    const QFont& font() const { return font_; }

    // Whether frames get a drawn cursor: the track left the system cursor
    // out of the video and has cursor shapes.
    bool drawsCursor() const;
    // A unit point, and a mark's unit rectangle, on the canvas through the
    // zoom view `zoom`.
    QPointF mapPoint(QPointF unit, const QRectF& zoom) const;
    QRectF markRect(const StudioMark& mark, const QRectF& zoom) const;

    // The picture of a text, arrow or image mark placed on the canvas, none
    // for a blur mark or what cannot be drawn; `rect` is the mark's canvas
    // rectangle, `zoomFactor` the zoom level L.
    std::optional<StudioPicture> markPicture(const StudioMark& mark, const QRectF& rect, double zoomFactor,
                                             const QRectF& zoom) const;
    // The picture of an image mark's file (StudioPictureCache).
    std::optional<QImage> picture(const QString& path) const;
    // The mark's entrance and exit at presence `progress` (0…1, eased):
    // fade changes only the opacity; pop also grows from 60 % about the
    // centre; slide also rises into place from 30 units below; none
    // changes nothing.
    StudioPicture applyMotion(StudioPicture picture, StudioMark::Motion motion, double progress) const;
    // The camera picture as the style's bubble with its shadow, against
    // the canvas's edges; none for an empty frame.
    std::optional<StudioPicture> cameraBubble(const QImage& frame) const;
    // Where the camera bubble's square sits on the canvas, and the radius
    // of its corners: the style's size × the shorter side (at least 24
    // pixels), 0.035 × that side from the canvas's edges at its spot.
    QRectF bubbleRect() const { return bubble_.rect; }
    double bubbleRadius() const { return bubble_.radius; }
    // The caption box of a text (cached), origin at (0, 0); none when it
    // cannot be drawn (empty, or its font not below 80 % of the width).
    std::optional<QImage> captionPicture(const QString& text) const;

    // One output frame, exactly canvas-sized: the screen frame zoomed into
    // the video rectangle with blur marks, click rings, marks and the
    // cursor, all inside the rounded corners, over the backdrop and shadow;
    // then the camera bubble and the caption. `time` is source seconds.
    // Never fails; what cannot be drawn is left out of this frame.
    QImage render(const QImage& screen, const QImage* cameraFrame, double time) const;

    qsizetype textCacheCount() const;

private:
    struct Bubble {
        QRectF rect;        // the camera picture's square on the canvas
        double radius = 0;  // of its corners
        QImage shadow;
        QPointF shadowAt;
    };
    struct Corner {
        QImage patch;  // the backdrop where the rounded corner leaves the frame
        QPoint at;
    };

    std::optional<QImage> cachedText(const QString& key, const std::function<std::optional<QImage>()>& make) const;
    std::optional<QImage> textMarkPicture(const StudioMark& mark, double fontSize, const QRectF& rect) const;
    void copyAroundFrame(QImage& out) const;
    void drawBlurMarks(QImage& out, QPainter& painter, double time, const QRectF& zoom, double level) const;
    void drawRings(QPainter& painter, double time, const QRectF& zoom, double level) const;
    void drawMarks(QPainter& painter, double time, const QRectF& zoom, double level) const;
    void drawCursor(QPainter& painter, double time, const QRectF& zoom, double level) const;
    void drawCaption(QPainter& painter, double time) const;

    StudioStyle style_;
    StudioCamera camera_;
    std::optional<CursorTrack> track_;
    std::optional<CursorTrack> cursorPath_;
    QSizeF source_;
    QSize canvas_;
    QRect frame_;
    QImage background_;
    std::optional<QImage> shadow_;
    double radius_ = 0;
    QImage ring_;
    QList<std::optional<QImage>> cursors_;
    QList<CaptionLine> captions_;
    double unit_ = 1;
    QFont font_;
    QImage backdrop_;  // background with the shadow: every frame's start
    std::array<Corner, 4> corners_;
    Bubble bubble_;

    mutable QMutex lock_;
    mutable QHash<QString, QImage> textCache_;
    mutable StudioPictureCache pictureCache_;
};

} // namespace tarnwick::StudioRender
