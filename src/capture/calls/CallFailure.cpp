/*
 * Builds the error for each way a call recording can fail. A factory looks its sentence up when
 * called, so the result can be thrown as it is or, as CallRecorder does with noServer and
 * noOutput, asked only for its message.
 */
#include "capture/calls/CallFailure.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

CallFailure CallFailure::nothingToRecord()
{
    return CallFailure(localized(u"Turn on the microphone or the call audio."_s));
}

CallFailure CallFailure::noOutput()
{
    return CallFailure(localized(u"No sound output to take the call audio from."_s));
}

CallFailure CallFailure::noServer()
{
    return CallFailure(localized(u"Tarnwick couldn't connect to the sound server to record the call audio. Check that "
                                 u"PipeWire or PulseAudio runs in this session."_s));
}

// Thrown by mixDown when neither track is readable sound longer than 0.1 s; loudness is not
// measured there.
CallFailure CallFailure::nothingRecorded()
{
    return CallFailure(localized(u"Nothing was recorded: neither the microphone nor the call audio gave any sound. "
                                 u"Check that the microphone and the sound output are on and not muted, then record "
                                 u"again."_s));
}

CallFailure CallFailure::couldNotSave()
{
    return CallFailure(localized(u"Couldn't save the recording. Check that the Call Notes folder can be written to and "
                                 u"the disk has free space, then record again."_s));
}

} // namespace tarnwick
