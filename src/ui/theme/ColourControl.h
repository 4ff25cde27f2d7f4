#pragma once

#include "core/theme/ThemeColor.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;

namespace tarnwick {

class ColorChooser;

// The theme editor's control for one colour: a colour well and, 6 points
// to its right, the colour as "#RRGGBB" in a 66-point field.
//
// Contract:
// - The well shows the getter's colour; a click asks the chooser, and a
//   picked colour (ColorChooser::themeColor) goes to the setter, then
//   `edited` runs. An invalid pick changes nothing.
// - Each change of the field's text is read with parseHex: a colour goes to
//   the setter, then `edited` runs; any other text changes nothing. While
//   the field is being typed in, `refresh` leaves its text alone; when the
//   editing ends (Return, focus leaving) it shows the value again, in
//   capitals with "#".
// Main thread.
class ColourControl : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<ThemeColor()> get;
        std::function<void(ThemeColor)> set;
    };

    ColourControl(Binding colour, std::shared_ptr<ColorChooser> chooser, std::function<void()> edited,
                  QWidget* parent = nullptr);

    QAbstractButton& well() const { return *well_; }
    QLineEdit& hexField() const { return *hex_; }

    // Shows the getter's value now.
    void refresh();

private:
    void pick();
    void typed(const QString& text);
    void restyle();

    Binding colour_;
    std::shared_ptr<ColorChooser> chooser_;
    std::function<void()> edited_;
    QAbstractButton* well_;
    QLineEdit* hex_;
};

} // namespace tarnwick
