#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace tarnwick {

// The marks a pane's card draws over its content, transparent to the
// mouse: the soft fades into the pane colour at its left and right edges
// (none on glass themes) and at its bottom, the corners cut round, and the
// edge that marks the active pane. Main thread only.
class PaneFrame : public QWidget {
    Q_OBJECT
public:
    // The edge of the card: a lit edge (a stroke whose light fades from the
    // top), a plain inner border, or nothing.
    struct Edge {
        enum class Kind { none, light, border };
        Kind kind = Kind::none;
        double width = 0;
        QColor color;
        double strength = 0; // the light's strength, or the border's opacity

        bool operator==(const Edge&) const = default;
    };

    // The edge for the pane's state: active or not, on a glass theme or not,
    // drawn dark on a theme that is not flat or not. Where the design lays a
    // module edge under it, only what lies above is given.
    static Edge edge(bool active, bool glass, bool darkAndSolid);

    // The corner radius of pane cards under the current theme's style: 14
    // for instrument, 8 for teenage, 10 for the others.
    static double cornerRadius();

    static constexpr int kFadeWidth = 10;

    explicit PaneFrame(QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return active_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What lies outside the rounded corners of the card.
    const QPainterPath& cornersOutside(double radius);

    bool active_ = false;
    QPainterPath cornersOutside_;
    QSize cornersSize_;
    double cornersRadius_ = -1;
};

} // namespace tarnwick
