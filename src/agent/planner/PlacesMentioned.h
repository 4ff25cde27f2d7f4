#pragma once

#include "agent/services/VoiceCommandPlace.h"

#include <QList>
#include <QString>

namespace tarnwick::Agent {

// The places of `among`, in that order, whose place words the lower-cased
// command contains. Never `current` (it has no words) nor `documents`: the
// word "документы" names files far more often than the folder. Pure; any
// thread.
QList<VoiceCommand::Place> placesMentioned(const QString& text,
                                           const QList<VoiceCommand::Place>& among);

} // namespace tarnwick::Agent
