/*
 * Switches one surface between tinted blur and opaque pane colour. showsBlur decides for both
 * capturing and painting, and each theme signal or new look runs restyle to apply that choice
 * again.
 */
#include "ui/kit/FrostedGlass.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"

#include <QPainter>

namespace tarnwick {

// The base is built before look_, so its first saturation comes from a temporary default Look.
FrostedGlass::FrostedGlass(QWidget* parent) : BackdropBlur(kRadius, Look().saturation, parent)
{
    const auto restyling = [this] { restyle(); };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyling);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyling);
    restyle();
}

void FrostedGlass::setLook(const Look& look)
{
    if (look == look_)
        return;
    look_ = look;
    BackdropBlur::update(kRadius, std::nullopt, look_.saturation);
    restyle();
}

bool FrostedGlass::showsBlur() const { return !look_.solid || Theme::resolved().glass; }

void FrostedGlass::restyle()
{
    setCapturing(showsBlur());
    // What lies beneath is drawn in the theme too.
    backdropChanged();
    // Qualified because BackdropBlur has an `update` of its own, which hides the widget's repaint
    // request.
    QWidget::update();
}

void FrostedGlass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!showsBlur()) {
        QColor pane = Theme::pane().resolve();
        // The pane colour may be translucent, and a solid surface must not let anything beneath
        // show.
        pane.setAlpha(255);
        painter.fillRect(rect(), pane);
        return;
    }
    paintPicture(painter);
    painter.fillRect(rect(), look_.tint);
}

std::optional<FrostedGlass::Look> scrollEdgeGlass(bool clear, bool solid, const QColor& tint)
{
    if (clear && !solid)
        return std::nullopt;
    return FrostedGlass::Look{.tint = tint, .solid = solid, .saturation = Theme::resolved().glass ? 1.0 : 1.4};
}

} // namespace tarnwick
