/*
 * Reads three things from a command with patterns built once: whether it only selects files,
 * whether it asks what pictures show, and which brand guide or profile it names. The functions do
 * not depend on each other.
 */
#include "agent/planner/CommandIntents.h"

#include "platform/text/IcuRegex.h"

namespace tarnwick::Agent {

bool asksToSelectOnly(const QString& text)
{
    static const IcuRegex select(QStringLiteral(
        R"((?<![\p{L}])(выдели|выделите|выделить|отметь|отметьте|select|vyber|vyberte|označ|oznac)(?![\p{L}]))"));
    static const IcuRegex showOrFind(QStringLiteral(
        R"((?<![\p{L}])(покажи|показать|найди|найти|show|find|ukaž|ukaz|najdi)(?![\p{L}]))"));
    // Showing or finding wins over selecting: "select and show videos" gives false.
    return select.matches(text) && !showOrFind.matches(text);
}

bool asksToDescribe(const QString& text)
{
    static const IcuRegex describe(QStringLiteral(
        R"((?<![\p{L}])(опиши|описать|опишите)|что\s+(изображено|нарисовано|на\s+(фот|картин|снимк|изображ))|ч[её]\s+на\s+(фот|картин|снимк)|(?<![\p{L}])describe|what('s|\s+is)\s+(in|on|shown)\s+(the|these|this)?\s*(photo|picture|image)|(?<![\p{L}])popiš|co\s+je\s+na\s+(fotk|obráz))"));
    return describe.matches(text);
}

std::optional<QString> brandName(const QString& text)
{
    // Group 1 is the guide or profile word and group 2 the name, which ends at the first character
    // that is no letter or digit: "brand guide of Acme-North" gives "Acme".
    static const IcuRegex brand(QStringLiteral(
        R"((брендбук\w*|бренд\w*|гайдлайн\w*|гайд\w*|фирменн\w*\s+стил\w*|профил\w*|brand\s*(?:book|guide\w*|manual\w*)?|guidelines|profile|manuál\w*|značk\w*)\s+(?:of\s+|по\s+)?([\p{L}\p{N}]+))"));
    const std::optional<IcuRegex::Match> match = brand.firstMatch(text);
    if (!match)
        return std::nullopt;
    return match->groups[2];
}

} // namespace tarnwick::Agent
