/*
 * Builds the failures of reading and converting tables: the factories compose the whole message
 * for the Error base and keep file name and reason apart for callers that want the parts.
 */
#include "files/sheets/Sheet.h"

#include "platform/PosixError.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SpreadsheetConvert {

Failure::Failure(Kind kind, const QString& name, const QString& reason, const QString& message)
    : Error(message), kind_(kind), name_(name), reason_(reason)
{
}

Failure Failure::unreadable(const QString& name, const QString& reason)
{
    return Failure(Kind::unreadable, name, reason, name + u": "_s + reason);
}

Failure Failure::unreadable(const QString& name, int errorNumber)
{
    QString reason = errorReason(errorNumber);
    // The reason follows a colon within a sentence, hence the small first letter; the check keeps
    // index 0 valid.
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return unreadable(name, reason + u'.');
}

Failure Failure::empty(const QString& name)
{
    return Failure(Kind::empty, name, {}, pseudoMarked(localizedFilled(u"%@: the table is empty."_s, {name})));
}

} // namespace tarnwick::SpreadsheetConvert
