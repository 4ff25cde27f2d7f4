/*
 * Opens a colour dialog that reports the accepted colour through a callback, and converts such a
 * colour to the theme's packed form.
 */
#include "ui/theme/ColorChooser.h"

#include <QColorDialog>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

class DialogChooser final : public ColorChooser {
public:
    void choose(const QColor& initial, QWidget* over, Picked picked) override
    {
        auto* dialog = new QColorDialog(initial, over ? over->window() : nullptr);
        // open() returns at once, so the dialog must outlive this call and delete itself on
        // closing.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::ShowAlphaChannel, false);
        dialog->setWindowModality(Qt::WindowModal);
        QObject::connect(dialog, &QColorDialog::colorSelected, dialog, std::move(picked));
        dialog->open();
    }
};

// 0.5 gives 127.5 and so 128; 1.2 gives 306, held at 255.
int byte(float fraction) { return std::clamp(int(std::lround(double(fraction) * 255)), 0, 255); }

} // namespace

ColorChooser::~ColorChooser() = default;

std::shared_ptr<ColorChooser> ColorChooser::dialog() { return std::make_shared<DialogChooser>(); }

std::optional<ThemeColor> ColorChooser::themeColor(const QColor& colour)
{
    if (!colour.isValid())
        return std::nullopt;
    // Extended-range colours give channels outside 0...1; each still ends
    // as one byte.
    const QColor rgb = colour.toExtendedRgb();
    // Red takes the high byte: channels 1, 0.5 and 0 pack to 0xFF8000.
    return ThemeColor(byte(rgb.redF()) << 16 | byte(rgb.greenF()) << 8 | byte(rgb.blueF()));
}

} // namespace tarnwick
