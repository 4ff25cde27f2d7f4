#include "ui/kit/SurfacePalette.h"

#include "core/theme/ThemeRoles.h"

namespace tarnwick {

QPalette surfacePalette(QPalette palette, const QColor& ground, const QColor& raised)
{
    palette.setColor(QPalette::Window, ground);
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        palette.setColor(role, raised);
    const QColor text = Theme::text().resolve();
    const QColor dim = Theme::textDim().resolve();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, dim);
    }
    palette.setColor(QPalette::PlaceholderText, dim);
    // The style etches dimmed titles with the light role: none on the ground.
    palette.setColor(QPalette::Disabled, QPalette::Light, ground);
    palette.setColor(QPalette::Highlight, Theme::accent());
    palette.setColor(QPalette::HighlightedText, rgbColor(Theme::onAccentRGB()));
    return palette;
}

} // namespace tarnwick
