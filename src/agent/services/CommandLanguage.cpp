#include "agent/services/CommandLanguage.h"

#include "agent/planner/WordMatching.h"
#include "platform/text/IcuRegex.h"

namespace tarnwick::Agent {

CommandLanguage commandLanguage(const QString& command, bool acuteUIsCzech)
{
    // The refusals also count "ú"; the questions leave it to other languages.
    static const IcuRegex czech(QStringLiteral("[ěščřžýůďťň]"));
    static const IcuRegex czechOrAcuteU(QStringLiteral("[ěščřžýůďťňú]"));
    if (hasCyrillic(command))
        return CommandLanguage::russian;
    if ((acuteUIsCzech ? czechOrAcuteU : czech).matches(command.toLower()))
        return CommandLanguage::czech;
    return CommandLanguage::english;
}

} // namespace tarnwick::Agent
