/*
 * Builds the regular expressions that recognise wordings about links on a storage service and
 * about sharing with a client, in Russian, English and Czech. Each text or pattern is made on
 * first use and then handed out by reference.
 */
#include "agent/services/LinkPhrases.h"

#include "agent/planner/ShareDestinationWords.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

const IcuRegex& linkPhrasePattern()
{
    static const IcuRegex pattern = [] {
        const QString& service = destinationPatternText();
        // The service text is spliced in several times, so a bare alternation in it would split
        // the pattern around it. The Russian place forms need the ending "е" or "а": "в драйве"
        // matches there, "в драйв" does not.
        return IcuRegex(
            uR"((?:links?|odkaz\w*)\s+(?:to|for|of|na|k)\s+(?:this|that|the|these|tento|tuto|toto)\s+(?:\S+\s+)?(?:on|in|from|v|ve|na)\s+(?:(?:my|the|our)\s+)?)"_s
            + service + uR"(\w*|)"_s + service
            + uR"(\w*\s+(?:links?|odkaz\w*)|links?\s+(?:in|on|from)\s+(?:(?:my|the|our)\s+)?)"_s + service
            + uR"(\w*|odkaz\w*\s+(?:z|v)\s+)"_s + service
            + uR"(\w*|odkaz\w*\s+z\s+(?:google\s+)?driv\w*|(?:в|на|из)\s+(?:гугл\s*)?(?:драйв|дропбокс|бокс|ван\s?драйв)(?:е|а)\b|(?:в|на|из)\s+ушов(?:не|ны)\b|ссылк\w*\s+)"_s
            + service
            + uR"(\w*|(?:дай|дайте|give|dej|dejte)\w*\s+(?:(?:мне|нам|me|us|mi|nám)\s+)?(?:(?:a|the)\s+)?(?:ссылк\w*|links?|odkaz\w*)\s+(?:на|to|na|k)\s+(?:(?:my|our|мою|мой|нашу|наш)\s+)?)"_s
            + service + uR"(\w*)"_s);
    }();
    return pattern;
}

const QString& clientPatternText()
{
    static const QString text = [] {
        // Keeps a folder name from passing as a recipient. "to client photos folder" fails the
        // first lookahead, and "to the client files" fails the second, which wants the end,
        // punctuation or a listed word such as "please".
        const QString endsHere =
            uR"((?!(?:\s+[^\s,.;!?]+){0,3}\s+(?:folders?|directory|directories|папк\w*|složk\w*|каталог\w*)\b)(?=\s*$|\s*[,.;!?]|\s+(?:a|an|the|this|these|it|them|and|so|can|could|will|should|via|through|by|to|please)\b))"_s;
        // The guard holds for every client phrase, not only the last one
        // of the alternation.
        return uR"((?:клиенту|заказчику|для\s+(?:клиент|заказчик)|с\s+клиентом|с\s+заказчиком|(?:to|for|give)\s+(?:the\s+|our\s+|a\s+)?(?:client|customer)s?\b))"_s
            + endsHere + uR"(|with\s+(?:the|our|a)\s+(?:client|customer)\b)"_s + endsHere
            + uR"(|(?:client|customer)s?\s+(?:can|could|will|should)\b|чтобы\s+клиент|публичн\w*\s+ссылк|public\s+links?\b|download\s+links?\b|klientovi|pro\s+klienta|s\s+klientem|aby\s+klient|veřejn\w*\s+odkaz)"_s;
    }();
    return text;
}

const IcuRegex& clientPattern()
{
    static const IcuRegex pattern(clientPatternText());
    return pattern;
}

} // namespace tarnwick::Agent
