/*
 * Ties a segmented choice to the stored calendar size, using the position in
 * CalendarSize::allCases as the segment's index. The base class gets one closure that turns the
 * stored word into an index and one that stores the word for a chosen index.
 */
#include "ui/meetings/CalendarSizePicker.h"

#include "capture/calendar/CalendarSize.h"
#include "platform/store/Defaults.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The titles must keep the order of allCases, since both closures count positions in it.
QStringList titles()
{
    QStringList made;
    for (const CalendarSize size : CalendarSize::allCases)
        made << size.title();
    return made;
}

} // namespace

CalendarSizePicker::CalendarSizePicker(Defaults& defaults, QWidget* parent)
    : SegmentedChoice(titles(),
                      {[&defaults] {
                           const CalendarSize size = CalendarSize::stored(defaults.text(QString(CalendarSize::kKey)));
                           return int(std::ranges::find(CalendarSize::allCases, CalendarSize::Value(size))
                                      - CalendarSize::allCases.begin());
                       },
                       [&defaults](int chosen) {
                           defaults.set(QString(CalendarSize::kKey),
                                        CalendarSize(CalendarSize::allCases[std::size_t(chosen)]).rawValue());
                       }},
                      parent)
{
    // A change to another key needs no repaint; for this one, the repaint shows a size stored
    // elsewhere.
    connect(&defaults, &Defaults::changed, this, [this](const QString& key) {
        if (key == CalendarSize::kKey)
            update();
    });
}

} // namespace tarnwick
