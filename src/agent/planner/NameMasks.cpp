/*
 * Reduces names and masks to lower-cased text that can be compared, using plain character tests.
 */
#include "agent/planner/NameMasks.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

std::optional<QString> maskExtension(const QString& name)
{
    if (!name.startsWith(u"*."_s) || name.indexOf(u'*', 2) >= 0)
        return std::nullopt;
    return name.mid(2).toLower();
}

QString nameCore(const QString& name)
{
    static const QString trimmed = u"*?. "_s;
    const QString lowered = name.toLower();
    qsizetype begin = 0;
    qsizetype end = lowered.size();
    while (begin < end && trimmed.contains(lowered.at(begin)))
        ++begin;
    // For a name of trimmed characters alone, such as "*.*", begin already equals end, so this
    // stops at once and the core is empty.
    while (end > begin && trimmed.contains(lowered.at(end - 1)))
        --end;
    return lowered.mid(begin, end - begin);
}

} // namespace tarnwick::Agent
