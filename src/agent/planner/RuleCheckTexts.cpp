#include "agent/planner/RuleCheckTexts.h"

#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/SizeClauses.h"
#include "agent/planner/ToolIntents.h"
#include "agent/planner/VideoRequests.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/VoiceCommandPlace.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

// An amount is read from the start of its digits: tried from every digit of
// a long number, each read the number to its end and the search ran out of
// its time limit.
const IcuRegex& sizeAmountPattern()
{
    static const IcuRegex pattern(
        uR"((?<!\d)\d+([.,]\d+)?\s*(тб|tb|гб|gb|мб|mb|кб|kb|мегабайт\w*|гигабайт\w*|килобайт\w*|терабайт\w*|megabytes?|gigabytes?|kilobytes?|terabytes?|мег\w*|гиг\w*)(?!\p{L}))"_s);
    return pattern;
}

bool isWordCharacter(char32_t character)
{
    if (QChar::isLetterOrNumber(character))
        return true;
    const QChar::Category category = QChar::category(character);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

bool wordCharacterBefore(const QString& text, qsizetype index)
{
    if (index <= 0)
        return false;
    const QChar last = text.at(index - 1);
    if (last.isLowSurrogate() && index >= 2 && text.at(index - 2).isHighSurrogate())
        return isWordCharacter(QChar::surrogateToUcs4(text.at(index - 2), last));
    return isWordCharacter(last.unicode());
}

bool wordCharacterAt(const QString& text, qsizetype index)
{
    if (index >= text.size())
        return false;
    const QChar first = text.at(index);
    if (first.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return isWordCharacter(QChar::surrogateToUcs4(first, text.at(index + 1)));
    return isWordCharacter(first.unicode());
}

// The names the model made up: the folders it creates or sorts into and,
// unless the files go by mail (where the new name is the user's subject
// line), the new names it gives.
QStringList proposedNames(const QList<Step>& steps, bool emailed)
{
    QStringList names;
    for (const Step& step : steps) {
        if (step.tool == Tool::createFolders || step.tool == Tool::organize)
            names += step.folders;
        if (!emailed)
            names.append(step.newName);
    }
    return names;
}

// A destination folder's name where the command sends things into it ("into
// Archive", "в папку Архив", "do složky Staré"): there it names the place,
// not a kind or a name of the files. The place words ("to Downloads") stay.
QString blankingDestination(const QString& text, const QString& name)
{
    if (name.isEmpty())
        return text;
    for (const QStringList& words : VoiceCommand::placeWords())
        if (startsWithAny(words, name))
            return text;
    const IcuRegex pattern(
        uR"((?<![\p{L}\p{N}])(into|to|in|inside|в|во|внутрь|к|do|na|ve|v)\s+(the\s+|a\s+|my\s+|folder\s+|папк\w*\s+|složk\w*\s+|slozk\w*\s+)?\Q)"_s
        + name + uR"(\E(?![\p{L}\p{N}]))"_s);
    QString result = text;
    for (const IcuRegex::Match& match : pattern.allMatches(text))
        result.replace(match.start + match.groups.first().size() - name.size(), name.size(), QString(name.size(), u' '));
    return result;
}

} // namespace

QString blankingWholeWord(const QString& text, const QString& word)
{
    if (word.isEmpty())
        return text;
    QString result = text;
    qsizetype from = 0;
    while (true) {
        const qsizetype found = result.indexOf(word, from);
        if (found < 0)
            return result;
        if (!wordCharacterBefore(result, found) && !wordCharacterAt(result, found + word.size()))
            result.replace(found, word.size(), u" "_s);
        from = found + 1;
    }
}

Texts workingTexts(const QString& command, const QList<Step>& steps)
{
    const QString canonical = canonicalText(command);
    Texts texts;
    texts.link = webLink(canonical);
    texts.said = blankingWebLink(canonical);
    texts.lower = texts.said.toLower();
    texts.unquoted = quotedNamePattern().blankingMatches(texts.lower);
    texts.emailed = mentionsMail(texts.unquoted);
    texts.plain = sizeAmountPattern().blankingMatches(normalizingSizeWords(texts.lower));
    for (QString name : proposedNames(steps, texts.emailed)) {
        name = canonicalText(name.toLower());
        name.remove(u"{n}"_s).remove(u"{name}"_s);
        texts.plain = blankingWholeWord(texts.plain, name.trimmed());
    }
    for (const Step& step : steps)
        texts.plain = blankingDestination(texts.plain, canonicalText(step.inside.toLower()));
    return texts;
}

} // namespace tarnwick::Agent::RuleCheck
