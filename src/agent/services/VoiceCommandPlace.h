#pragma once

#include "platform/RawValues.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace tarnwick::VoiceCommand {

// The place a command names: where files go, or where to open or save.
// What each place resolves to is the preview's and the run's business.
class Place : public RawValueMembers<Place> {
public:
    enum Value {
        current, otherPane, desktop, downloads, documents, home,
        lastDestination,
    };

    static constexpr std::array<Value, 7> allCases{
        current, otherPane, desktop, downloads, documents, home,
        lastDestination,
    };

    constexpr Place(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

inline size_t qHash(Place place, size_t seed = 0)
{
    return ::qHash(place.rawValue(), seed);
}

// The words that name each place in a command, tried as plain substrings of
// the lower-cased command; `current` has none. Built on first use, read-only
// after, so any thread may read it.
const QHash<Place, QStringList>& placeWords();

} // namespace tarnwick::VoiceCommand

namespace tarnwick {

template <>
struct RawValueTable<VoiceCommand::Place> {
    using Place = VoiceCommand::Place;
    static constexpr std::array<RawValue<Place>, 7> entries{{
        {Place::current, "current"},
        {Place::otherPane, "other_pane"},
        {Place::desktop, "desktop"},
        {Place::downloads, "downloads"},
        {Place::documents, "documents"},
        {Place::home, "home"},
        {Place::lastDestination, "last_destination"},
    }};
};

} // namespace tarnwick
