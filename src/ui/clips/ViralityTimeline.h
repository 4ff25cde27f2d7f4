#pragma once

#include "capture/transcripts/ClipProposals.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QVariantAnimation;

namespace tarnwick {

// Where in a video the found clips lie and how viral each is: a dark band
// for the whole video, thin marks where the transcript has speech, a span
// and a dot per clip (size and colour from its virality), labelled
// callouts above or below the band for the best ranked clips, and a time
// axis of three labels underneath. A click on a dot calls `toggle` with the
// clip's key; apart from that click and the tooltips it takes no input.
//
// Contract (points, in the widget's coordinates; W its width):
// - The plot is W × 140; the axis row lies 8 below it. A time t lies at
//   26 + t / span × max(W − 52, 1), span = max(duration raised to the
//   latest clip end, 1). Speech marks never widen the scale.
// - Everything is computed afresh from the inputs (`layout`); a new set of
//   clip keys eases into place over 0.2 s, at once when the desktop asks
//   for less motion; a change of `chosen` alone repaints at once.
// - Narrow (FormNarrowKey) gives callouts to the three best clips, else six.
// - For accessibility each dot is a button (TimelineAccessibility).
// Main thread.
class ViralityTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPlotHeight = 140;
    static constexpr double kSide = 26;
    static constexpr double kBandTop = 44;
    static constexpr double kBandHeight = 52;
    static constexpr double kCenter = 70;
    static constexpr double kAxisGap = 8;
    static constexpr double kCalloutGap = 8;
    static constexpr int kAnimationMs = 200;

    enum class Row { above, below, none };

    struct Inputs {
        std::vector<ClipFinder::Clip> clips;
        std::vector<ClipFinder::Segment> segments;
        double duration = 0;
        QSet<QString> chosen;
    };

    struct Span {
        QString key;
        QRectF rect;
        QColor fill;
    };
    struct Callout {
        QString key;
        Row row = Row::none;
        QRectF leader;
        QRectF frame;
        Qt::Alignment alignment;
        QString text;
        QString toolTip;
        bool chosen = false;
    };
    struct Dot {
        QString key;
        QPointF center;
        double diameter = 0;
        QColor fill;
        QColor rim;
        QString toolTip;
        QString accessibleName;
        bool chosen = false;
    };
    // What is drawn, back to front within each list; dots by ascending
    // virality, so the most viral lies on top.
    struct Layout {
        double span = 1;
        QRectF band;
        std::vector<QRectF> marks;
        std::vector<Span> spans;
        std::vector<Callout> callouts;
        std::vector<Dot> dots;
        QString axisStart;
        QString axisMiddle;
        QString axisEnd;
    };

    explicit ViralityTimeline(std::function<void(const QString&)> toggle, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }

    // 85 and above the signal orange, 70 green, 55 blue, else grey.
    static QColor color(qint64 virality);
    // 27 with fewer than two clips or no spread, else 9 to 45 by the score
    // between the lowest and the highest.
    static double dotSize(qint64 virality, std::span<const qint64> among);
    // The row of each callout, its centre in order: alternating while there
    // is room, none when neither row has it.
    static std::vector<Row> calloutRows(std::span<const double> centers, double width, double cardWidth, double gap);
    // 160 for three or more callouts; else 45 % (two) or 80 % (one) of the
    // width, kept within 160…360.
    static double calloutWidth(size_t count, double width);
    static double scaleWidth(double width) { return std::max(width - 2 * kSide, 1.0); }
    static Layout layout(const Inputs& inputs, double width, bool narrow);

    // The layout at the present width and layout flag.
    Layout current() const;
    // The key of the dot under `point` (its circle grown by 4), the top one.
    std::optional<QString> dotAt(QPointF point) const;
    bool animating() const;
    bool narrow() const;
    // What a click on the dot of `key` does; also the dot's accessible press.
    void press(const QString& key) { toggle_(key); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int axisHeight() const;
    QStringList keys() const;

    std::function<void(const QString&)> toggle_;
    Inputs inputs_;
    // Where the clips stood when the last new set of keys came in.
    std::optional<Layout> from_;
    QVariantAnimation* motion_;
};

} // namespace tarnwick
