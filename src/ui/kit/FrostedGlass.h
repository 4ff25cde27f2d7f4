#pragma once

#include "ui/kit/BackdropBlur.h"

#include <QColor>

#include <optional>

namespace tarnwick {

// A frosted surface: the backdrop blurred at kRadius and saturated, with a
// tint laid over it; or, when the surface is solid and the current theme
// is no glass theme, the theme's pane colour, opaque, and nothing captured.
// It takes no clicks. Main thread.
class FrostedGlass : public BackdropBlur {
    Q_OBJECT
public:
    static constexpr double kRadius = 19;

    struct Look {
        QColor tint;
        bool solid = false;
        double saturation = 1.4;

        bool operator==(const Look&) const = default;
    };

    explicit FrostedGlass(QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(const Look& look);
    // Whether the blur shows now (not the solid pane colour).
    bool showsBlur() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    Look look_;
};

// The surface behind a pane's top strip: none when the strip is `clear`
// and not `solid`; otherwise frosted glass with the tint, solid as asked,
// saturated 1.0 on glass themes and 1.4 on the others.
std::optional<FrostedGlass::Look> scrollEdgeGlass(bool clear, bool solid, const QColor& tint);

} // namespace tarnwick
