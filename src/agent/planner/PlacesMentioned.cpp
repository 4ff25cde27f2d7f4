/*
 * Picks from the caller's list the places whose words occur in a text; the order and any repeats
 * in the result come from that list, not from the text.
 */
#include "agent/planner/PlacesMentioned.h"

#include "agent/planner/WordMatching.h"

namespace tarnwick::Agent {

QList<VoiceCommand::Place> placesMentioned(const QString& text,
                                           const QList<VoiceCommand::Place>& among)
{
    using VoiceCommand::Place;
    QList<Place> mentioned;
    for (const Place place : among) {
        if (place == Place::current || place == Place::documents)
            continue;
        if (mentionsAny(VoiceCommand::placeWords().value(place), text))
            mentioned.append(place);
    }
    return mentioned;
}

} // namespace tarnwick::Agent
