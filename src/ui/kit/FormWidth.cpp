/*
 * Turns a width into three strict comparisons and stores each under its own environment key;
 * compact and narrow overlap, so 350 sets both while 470 sets neither.
 */
#include "ui/kit/FormWidth.h"

#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"

namespace tarnwick::FormWidth {

Flags flags(double width)
{
    return Flags{.compact = width < kCompactBelow, .narrow = width < kNarrowBelow, .wide = width > kWideAbove};
}

void write(QWidget& host, double width)
{
    const Flags now = flags(width);
    ViewEnvironment::set<FormCompactKey>(host, now.compact);
    ViewEnvironment::set<FormNarrowKey>(host, now.narrow);
    ViewEnvironment::set<FormWideKey>(host, now.wide);
}

} // namespace tarnwick::FormWidth
