/*
 * Lower-cases a command and blanks its quoted names; an opening quote with no closing one matches
 * nothing and stays.
 */
#include "agent/lexicon/QuotedNames.h"

#include "platform/text/IcuRegex.h"

namespace tarnwick::Agent {

const IcuRegex& quotedNamePattern()
{
    static const IcuRegex pattern(QStringLiteral("«[^»]*»|\"[^\"]*\"|“[^”]*”|„[^“”]*[“”]"));
    return pattern;
}

QString intentText(const QString& command)
{
    return quotedNamePattern().blankingMatches(command.toLower());
}

} // namespace tarnwick::Agent
