/*
 * Answers a command that mentions safe zones with a plan of one preflight step, and gives nothing
 * for other commands.
 */
#include "agent/planner/SafeZoneRescue.h"

#include "agent/planner/PlatformProfiles.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

std::optional<Plan> safeZonePlan(const QString& command, const Context& context)
{
    static const IcuRegex safeZone(
        uR"(сейф\s?-?зон|safe\s?-?z[oó]n|безопасн\w*\s+зон|bezpečn\w*\s+zón)"_s);
    // The pattern is written in lower case, so the command is lowered first; the platform's name
    // is then looked up in the same text.
    const QString lowered = command.toLower();
    if (!safeZone.matches(lowered))
        return std::nullopt;
    Step step(Tool::preflight);
    if (!context.selection.isEmpty()) {
        step.source = Source::selection;
    } else {
        step.source = Source::match;
        step.match.kinds = {Kind::video};
    }
    step.against = platformProfileName(lowered).value_or(QString());
    return Plan{{step}, {}};
}

} // namespace tarnwick::Agent
