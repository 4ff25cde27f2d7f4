/*
 * Answers yes or no questions about what a command asks for, by searching it with regular
 * expressions and word stems. The questions build on one another so that similar requests stay
 * apart: asksToShare() joins the link, upload, client and destination checks, while
 * asksToConvert() gives way to archive, compression, upscale and storyboard requests. The upload
 * and share checks blank refused clauses with withoutNegations() before looking for most verbs,
 * but test some exclusions on the unblanked command. Nothing is kept between calls except constant
 * patterns and word lists.
 */
#include "agent/planner/ToolIntents.h"

#include "agent/formats/FormatTargets.h"
#include "agent/planner/ShareDestinationWords.h"
#include "agent/planner/UpscaleIntent.h"
#include "agent/resize/ResizeRequests.h"
#include "agent/services/LinkPhrases.h"
#include "platform/text/IcuRegex.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Finds the words as plain substrings, so one stem covers endings and prefixes: "копи" is found in
// "скопируй". An empty list gives false.
bool containsAny(const QString& command, const QStringList& words)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& word) { return command.contains(word); });
}

const QStringList& extractWords()
{
    static const QStringList words{u"разархив"_s, u"распаку"_s, u"распаков"_s, u"разжать"_s,  u"extract"_s,
                                   u"unzip"_s,    u"unpack"_s,  u"decompress"_s, u"rozbal"_s, u"extrahuj"_s,
                                   u"rozzipuj"_s};
    return words;
}

const IcuRegex& mailWords()
{
    static const IcuRegex pattern(uR"(почт|e-?mail|мейл|имейл|e-mailem|emailem)"_s);
    return pattern;
}

// Words that name a link, in every form the recognisers accept.
const QString linkWord = uR"((ссыл(оч)?к\w*|\bлинк(и|а|у|ом)?\b|\blinks?\b|\bodkaz\w*))"_s;

// Places of a service after a refusal or a send verb: through, to, my …
const QString servicePlace =
    uR"((?:через|в|во|на|по|via|through|to|on|into|přes|do|na|v)\s+(?:(?:наш\w*|мо[йяеёю]\w*|сво[йяеёю]\w*|my|our|the|naš\w*|můj|moje|mou|svou|надо|нужн\w*)\s+){0,2})"_s;

} // namespace

// Blanks from the refusing word to the end of its clause: a comma, semicolon, exclamation or
// question mark, a full stop before a space or the end, or a joining word such as "но" or "and".
// Of "don't upload, give me a link" the part from the comma on stays. A full stop inside a word,
// as in a file name, does not end the clause, and "не забудь" or "don't forget" is no refusal.
QString withoutNegations(const QString& command)
{
    // The lead-in of a clause before "не надо" or "не отправляй" starts only
    // where the search or a clause starts: tried from every character, it
    // scanned a long dictation to its end each time, ran out of the search's
    // time limit and left a late refusal standing.
    static const IcuRegex negation(
        uR"((?:\b(?:не|ничего\s+не|ничего|don['’]?t|do\s+not|not|no|never|nikdy|without|без|nic\s+ne|nic|nothing\s+to)\s+(?!(?:забу|забыв|forget|zapom)\w*)|\bupload\s+nothing\b|\bne(?:nahr|posíl|posil|odesíl|odesil|sdíl|sdil|d[áa]v)\w*)(?:[^,;!?.]|\.(?=\S))*?(?=$|[,;!?]|\.(?:\s|$)|\s+(?:а|но|и|but|and|ale)\s)|(?:(?:\G|(?<=[,;!?]))[^,;!?]*\s+)?(?<![\p{L}])не\s+(?:надо|нуж\w*)\b|(?:(?:\G|(?<=[,;!?]))[^,;!?]*\s+)?(?<![\p{L}])не\s+(?:отправ\w*|залив\w*|выклад\w*|загруж\w*|присыл\w*|кидай\w*|скидыв\w*|шли\b)(?:[^,;!?.]|\.(?=\S))*?(?=$|[,;!?]|\.(?:\s|$)|\s+(?:а|но|и|but|and|ale)\s))"_s);
    return negation.blankingMatches(command);
}

bool mentionsMail(const QString& command)
{
    // An address is looked for from the start of a word only: tried from
    // every character of a long word, the run before "@" was read to the
    // word's end each time, and the search ran out of its time limit.
    static const IcuRegex mail(
        uR"(\b(по|через|на)\s+(\S+\s+)?(почт|e-?mail|мейл|имейл)|\b(by|via|through|over|to)\s+(\S+\s+)?e-?mail|e-mailem|emailem|poštou|(?<!\S)\S+@(?!\d+(?:[.,]\d+)?x(?:[._\-]|\b))[^\s@]+\.\p{L}{2,}\b)"_s);
    return mail.matches(command);
}

// Works by elimination, and the order of the tests decides mixed wording. Verbs of giving and
// needing accept first, verbs of checking or editing then refuse, and what remains must open with
// the link or ask politely for it.
bool asksForLink(const QString& command)
{
    static const IcuRegex symbolic(
        uR"(симлинк|symlink|алиас|\balias|ярлык|(создай|сделай|make|create|vytvoř)\w*\s+(\S+\s+){0,2}(ссылк|link|odkaz))"_s);
    static const IcuRegex followed(
        uR"((по|из)\s+(\S+\s+)?(ссылк|линк)\w*|from\s+(\S+\s+)?links?\b|(z|podle)\s+(\S+\s+)?odkaz\w*|(открой|перейди|open|follow|otevři)\w*\s+(\S+\s+){0,2}(ссылк|линк|link|odkaz)\w*)"_s);
    static const IcuRegex giveVerb(
        uR"((дай|дайте|скинь|скиньте|кинь|киньте|пришли|скопируй|скопировать|копируй|получи|достань|поделись|отправь|пошли|перешли|give|send|get|copy|share|grab|dej|dejte|pošli|posli|pošlete|poslete|zkopíruj|zkopiruj|kopíruj|kopiruj|sdílej|sdilej)\w*\s+(\S+\s+){0,4})"_s
        + linkWord);
    static const IcuRegex needVerb(
        uR"((нужн\w*|хочу|need|want|chci|potřebuj\w*|potrebuj\w*)\s+((мне|нам|ещё|еще|me|a|an|the|one|ještě|jeden)\s+){0,2})"_s
        + linkWord);
    static const IcuRegex showLink(
        uR"((покажи|show|ukaž)\w*\s+((мне|me|mi)\s+)?(a\s+|the\s+)?(ссылку|link|odkaz)\s+(на|to|for|k|na)\s+(этот|эту|это|этой|this|tento|tuto|toto)\b)"_s);
    static const IcuRegex inspect(
        uR"((проверь|проверить|проверк|обнови|обновить|поправь|исправь|замени|заменить|удали|убери|найди|покажи|check|update|fix|replace|relink|remove|delete|find|show|list|verify|repair|audit|zkontroluj|aktualizuj|oprav|nahraď|najdi|ukaž)\w*)"_s);
    static const IcuRegex startsWithLink(
        uR"(^\s*((и|а|ну|и вот|теперь|потом|now|then|and|please|pls|prosím|a|the)[,\s]+)*)"_s + linkWord
        + uR"(\s+(на|для|to|for|of|k|ke|pro)\s+)"_s);
    static const IcuRegex politeAsk(
        uR"((would\s+like|could\s+you|can\s+you|can\s+i|may\s+i|хотел\w*|прошу|можно|можешь|можете|můžu|můžeš|mohl\w*)[^.!?]*?)"_s
        + linkWord + uR"(\s+(на|для|to|for|of|k|ke|pro)\s+)"_s);

    if (symbolic.matches(command))
        return false;
    // Phrases that use a link as a source, such as "from the link", are blanked rather than
    // refused, so another request for a link in the same command still counts.
    const QString text = followed.blankingMatches(command);
    // Has to come before the inspecting verbs because "show" is in both sets: "show the link to
    // this" asks for a link, while "show the links" falls through and is refused below.
    if (giveVerb.matches(text) || needVerb.matches(text) || showLink.matches(text))
        return true;
    if (inspect.matches(text))
        return false;
    return startsWithLink.matches(text) || politeAsk.matches(text);
}

// Removes refusals first, so a service or verb inside a refused clause does not count. After that
// a chosen destination, an upload phrase, or a send verb with something other than a link is
// enough.
bool asksToUpload(const QString& command)
{
    // The literal ends in a bar, so the client pattern becomes one more alternative and a mention
    // of the client is enough without an upload verb.
    static const IcuRegex uploadVerb(
        uR"((выложи|выгрузи|загрузи|залей|залить|закачай|аплоад|upload|nahraj|odešli|odesli)\w*|через\s+(полочк|облак)|в\s+облак|наружу|externally|outside\s+the\s+(company|studio|office|team)|)"_s
        + clientPatternText());
    static const IcuRegex sendVia(
        uR"((send|share|put|pošli|posli|sdílej|sdilej)\w*\s+(\S+\s+){0,3}(via|through|over|přes|pres)\b)"_s);
    static const IcuRegex sendLink(
        uR"((отправ|пошли|перешли|send|pošli|posli|pošlete|poslete)\w*\s+((мне|нам|ему|ей|им|коллег\w*|me|us|him|her|them|the\s+team|mi|nám|jim|kolegům)\s+)?(a\s+|the\s+)?)"_s
        + linkWord);
    static const IcuRegex sendVerb(uR"((отправ|пошли|перешли|send|pošli|posli|pošlete|poslete)\w*)"_s);

    const QString refusalsOut = withoutNegations(command);
    const QString linkPhrasesOut = linkPhrasePattern().blankingMatches(refusalsOut);
    if (!shareDestinations(linkPhrasesOut).chosen.isEmpty())
        return true;
    if (uploadVerb.matches(refusalsOut) || sendVia.matches(refusalsOut))
        return true;
    // Sending a link is not an upload: "send me the link" is blanked whole and leaves no verb,
    // while "send me the link and send the files" keeps its second one.
    return sendVerb.matches(sendLink.blankingMatches(refusalsOut));
}

bool asksForLinkOnly(const QString& command)
{
    return !mentionsMail(command) && asksForLink(command) && !asksToUpload(command);
}

bool asksToSendToClient(const QString& command)
{
    static const IcuRegex mail(uR"(\bmail|письм)"_s);
    // The client pattern gets a group of its own, so that bars inside it cannot split the whole
    // expression.
    static const IcuRegex sendToClient(
        uR"((отправ|пошли|перешли|скинь|отдай|send|forward|pošli|posli|pošlete|poslete|odešli|odesli)\w*\s+(\S+\s+){0,4}?(?:)"_s
        + clientPatternText() + u')');
    if (mailWords().matches(command) || mail.matches(command))
        return false;
    return sendToClient.matches(withoutNegations(command));
}

// Needs a destination outside refused clauses, a sending phrase, and no moving or copying word. A
// send verb may stand anywhere, but "put" counts only when the destination follows its
// preposition, with at most a word such as "my" between.
bool asksToPutOnDestination(const QString& command)
{
    static const QStringList moveOrCopyWords{
        u"перенес"_s, u"перемест"_s, u"разлож"_s, u"убери в"_s, u"перетащ"_s, u"собер"_s, u"move"_s,
        u"gather"_s,  u"přesu"_s,    u"presu"_s,  u"seber"_s,   u"копи"_s,    u"копир"_s, u"дублир"_s,
        u"copy"_s,    u"duplicate to"_s, u"kopír"_s, u"kopir"_s};
    static const IcuRegex sendVerb(
        uR"((?<![\p{L}])(send|share|forward|upload|sdílej|sdilej|pošli|posli|pošlete|poslete|odešli|odesli|nahraj|nahrát|отправ|пошли|перешли|скинь|кинь|закинь|закин|закач|отдай)\w*)"_s);
    static const IcuRegex putOn(
        uR"((?<![\p{L}])put\w*\s+(?:\S+\s+){0,3}?(?:on|onto|to|into|in)\s+(?:(?:my|the|our)\s+)?)"_s
        + destinationPatternText());
    const QString text = withoutNegations(command);
    if (containsAny(command, moveOrCopyWords))
        return false;
    if (shareDestinations(text).chosen.isEmpty())
        return false;
    return sendVerb.matches(text) || putOn.matches(text);
}

// Two wordings hold a "not" that does not refuse sharing itself, so they are tested on the
// untouched command. withoutNegations() would blank from the "not" on and take the service with
// it.
bool asksToShareViaService(const QString& command)
{
    static const IcuRegex sendNotVia(
        uR"((отправ|залей|залить|загрузи|выложи|пошли|скинь|перешли|поделись|send|share|upload|pošli|posli|nahraj|sdílej|sdilej)\w*\s+(?:\S+\s+){0,3}(?<![\p{L}])(?:не|ne|not|nikoli)\s+(?:\S+\s+){0,4}?)"_s
        + servicePlace + destinationPatternText());
    // Here "не" belongs to an adjective or possessive that picks the files, as in "не готовые
    // отправь через" and a service. The lookahead leaves out "не все" and forms of "не нужн" and
    // "не должн".
    static const IcuRegex notMineSend(
        uR"((?<![\p{L}])не\s+(?!(?:все|всё|всех|нужн|должн)\w*)(?:\p{L}+(?:ые|ие|ых|их|ое|ее|ый|ий|ой|ая|яя)|мо[иё]\p{L}*|тво[иё]\p{L}*|сво[иё]\p{L}*|наш\p{L}*|ваш\p{L}*)(?![\p{L}])\s+(?:\S+\s+){0,2}?(?:отправ|залей|выложи|пошли|скинь|перешли|send|upload|share|pošli|posli|nahraj)\w*\s+(?:\S+\s+){0,3}?)"_s
        + servicePlace + destinationPatternText());
    static const IcuRegex shareWords(
        uR"(поделись|расшарь|(отправь|залей|загрузи|пошли|выложи|скинь)\w*\s+(\S+\s+){0,4}(через|на|в|по)\s+(úschov|uschov|ушов|ушчов|drive|драйв|гугл|google|dropbox|дропбокс|one\s?drive|ван\s?драйв|pcloud|mega|мега|box|облак|s3|webdav)|\bshare\b|send\s+(a\s+)?link|upload\s+(\S+\s+){0,3}to|sd[íi]lej|nasd[íi]lej|po[šs]li\s+(\S+\s+){0,3}(p[řr]es|na))"_s);
    if (mailWords().matches(command))
        return false;
    if (sendNotVia.matches(command) || notMineSend.matches(command))
        return true;
    return shareWords.matches(withoutNegations(command));
}

bool asksToShare(const QString& command)
{
    if (mailWords().matches(command))
        return false;
    if (asksToShareViaService(command) || asksToSendToClient(command))
        return true;
    // Neither a link nor an upload passes this test alone; together they mean that files go out
    // and a link is wanted back.
    if (asksForLink(command) && asksToUpload(command))
        return true;
    return asksToPutOnDestination(command);
}

bool asksForDiskImage(const QString& command)
{
    static const IcuRegex diskImage(
        uR"(образ\w*\s+диск|disk\s+image|obraz\w*\s+disku|(сделай|создай|упакуй|запакуй)\w*\s+(\S+\s+){0,3}(в\s+)?(dmg|дмг)\b|make\s+(a\s+)?dmg)"_s);
    return diskImage.matches(command) && !containsAny(command, extractWords());
}

bool asksForArchive(const QString& command)
{
    static const IcuRegex archiveWord(uR"(архив|\bzip|зип|7z)"_s);
    static const IcuRegex archive(
        uR"(заархивир|зазип|зипани|заархивь|архивни\b|архивнуть|запакуй|упакуй|сожми\w*\s+в\s+(архив|zip|зип|7z)|в\s+(один\s+)?(архив|zip|зип)\b|archive\s+(them|these|the|it|all)|\bzip\s+(them|these|it|up|all)|make\s+(a\s+)?(zip|archive)|zabal|zazipuj|do\s+archivu)"_s);
    if (containsAny(command, extractWords()))
        return false;
    // Packing verbs serve both results. "упакуй в dmg" matches the image and names no archive, so
    // it ends here; "упакуй в zip и dmg" names a zip and goes on to match as an archive.
    if (asksForDiskImage(command) && !archiveWord.matches(command))
        return false;
    return archive.matches(command);
}

bool asksToCompress(const QString& command)
{
    static const IcuRegex compress(
        uR"(сожми|ужми|уменьш\w*\s+(\S+\s+){0,2}(размер|вес|объ[её]м)|сделай\s+(\S+\s+){0,2}(легче|меньше\s+весом)|облегчи|compress|reduce\s+(the\s+)?(file\s+)?size|make\s+(\S+\s+){0,2}(smaller|lighter)|zmenši\w*\s+(\S+\s+)?velikost|zkomprimuj|komprim)"_s);
    // "сожми в zip" contains a compressing verb too, so the archive check must run before the
    // pattern; resize requests are left out the same way.
    if (asksForArchive(command) || asksToResize(command))
        return false;
    return compress.matches(command);
}

bool asksForStoryboard(const QString& command)
{
    static const IcuRegex storyboard(
        uR"(сториборд|раскадров|storyboard|story board|(кадр\w*|снимк\w*|картинк\w*)\s+(\S+\s+){0,2}(из|по)\s+(\S+\s+)?(видео|ролик|клип)|(нарежь|вытащи|вытяни|сохрани|сделай)\w*\s+(\S+\s+){0,3}кадр|frames?\s+(from|of)\s+(the\s+)?(video|clip)|extract\s+(\S+\s+){0,2}frames|snímk\w*\s+z\s+videa)"_s);
    return storyboard.matches(command);
}

// Clear converting words are enough by themselves. Without one, a general verb such as "make" or
// "export" counts only when a target format is found and no competing check claims the command.
bool asksToConvert(const QString& command)
{
    static const IcuRegex convertWord(
        uR"(конверт|переконверт|перегон|преобраз|переведи\s+в\s+формат|сохрани\w*\s+(как|в\s+формат)|convert|export\s+as|save\s+as|převeď|preved|konvert|převést)"_s);
    static const IcuRegex folderWord(uR"(папк|folder|složk|каталог)"_s);
    static const IcuRegex exportVerb(uR"((сохрани|сделай|переведи|экспортируй|export|make|udělej|ulož)\w*\s+)"_s);
    if (convertWord.matches(command))
        return true;
    // A format beside a folder word may belong to the folder's name, as in "make a png folder", so
    // a general verb is not enough.
    if (folderWord.matches(command))
        return false;
    if (asksForArchive(command) || asksToCompress(command) || wantsUpscale(command))
        return false;
    if (asksForStoryboard(command) || !targetFormat(command))
        return false;
    return exportVerb.matches(command);
}

bool asksToActivateFonts(const QString& command)
{
    static const IcuRegex deactivate(
        uR"((выключи|отключи|деактивир|deactivate|disable|turn\s+off|vypni|deaktivuj)\w*\s+(\S+\s+){0,3}(шрифт|fonts?|písm))"_s);
    static const IcuRegex activate(
        uR"((включи|активир|подключи|установи|поставь)\w*\s+(\S+\s+){0,3}шрифт|(activate|install|enable)\s+(\S+\s+){0,3}fonts?|(aktivuj|nainstaluj)\s+(\S+\s+){0,3}písm)"_s);
    // The deactivating test is needed because "deactivate fonts" contains "activate fonts", and
    // "деактивируй" contains "активир". Its pattern has the same text as deactivateFontPattern();
    // change both together, or the two places will read a command differently.
    return !deactivate.matches(command) && activate.matches(command);
}

bool mentionsField(const QString& command)
{
    static const IcuRegex field(
        uR"(\bпол(е|я|ю|ем|ей)\b|столб(ец|ца|цы)|колонк|\bfields?\b|\bcolumns?\b|\bpole\b|sloupec)"_s);
    return field.matches(command);
}

bool mentionsSelection(const QString& command)
{
    static const QStringList selectionWords{u"выделен"_s, u"отмечен"_s, u"selected"_s,
                                            u"highlighted"_s, u"označen"_s, u"vybran"_s};
    return containsAny(command, selectionWords);
}

} // namespace tarnwick::Agent
