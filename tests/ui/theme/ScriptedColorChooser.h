#pragma once

#include "ui/theme/ColorChooser.h"

#include <QColor>
#include <QList>

#include <deque>

namespace tarnwick::test {

// Hands out the colours a test scripted, as if the user picked them; with
// none left, the user cancelled.
class ScriptedColorChooser final : public ColorChooser {
public:
    std::deque<QColor> picks;
    QList<QColor> initials;

    void choose(const QColor& initial, QWidget*, Picked picked) override
    {
        initials.append(initial);
        if (picks.empty())
            return;
        const QColor colour = picks.front();
        picks.pop_front();
        picked(colour);
    }
};

} // namespace tarnwick::test
