#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

namespace tarnwick {

class ThemedPicker;

// The font row of a text layer: "Font" (caption style) and, 8 points
// beside it, a themed picker over the font families, showing the layer's
// family (first, when it is none of them); choosing one hands it to
// `choose`. Main thread.
class FontPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<const char*, 11> kPreferred{
        "Helvetica Neue", "Avenir Next", "Futura", "Gill Sans", "Georgia", "Didot",
        "Baskerville",    "Menlo",       "Impact", "Onest",     "Geist",
    };

    // The families offered: the preferred ones that are available, in
    // their order, then every other available family once, sorted by code
    // point (so lower-case initials come after upper-case ones).
    static QStringList orderedFamilies(const QStringList& available);
    // orderedFamilies of the machine's families (fontconfig), made on the
    // first call and kept for the run.
    static const QStringList& families();

    FontPicker(std::function<QString()> current, std::function<void(const QString&)> choose,
               const QStringList& offered = families(), QWidget* parent = nullptr);

    ThemedPicker& picker() const { return *picker_; }
    // Shows the current family again.
    void refresh();

private:
    std::function<QString()> current_;
    ThemedPicker* picker_;
};

} // namespace tarnwick
