#pragma once

#include "core/theme/ThemeColor.h"

#include <QAbstractButton>

#include <functional>

namespace tarnwick {

// A colour well: the colour (asked at each paint, alpha ignored) on a
// small rounded plate, 34 × 20, with the controls' 1-point outline. A click
// is the owner's to answer (a colour chooser). Main thread.
class ColourWell : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColourWell(std::function<ThemeColor()> colour, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {34, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<ThemeColor()> colour_;
};

} // namespace tarnwick
