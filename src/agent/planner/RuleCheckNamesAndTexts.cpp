/*
 * Cleans the free texts of a step, which a model tends to fill with words that belong elsewhere:
 * the name of the check, the destination folder, the new file name or a field value. Such a text
 * would act as a search and hide the files the user meant, so it is cleared or moved to the
 * property it belongs to. The rules for renaming, grouping and cleanup take one step each, while
 * the archive rule is a stage over the whole list that needs the matches already rebuilt.
 */
#include "agent/planner/RuleCheckNamesAndTexts.h"

#include "agent/formats/FormatTargets.h"
#include "agent/lexicon/FileLexicon.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "agent/planner/CommandIntents.h"
#include "agent/planner/ExclusionClause.h"
#include "agent/planner/FolderPhrases.h"
#include "agent/planner/NameListFilters.h"
#include "agent/planner/OptionExtractors.h"
#include "agent/planner/PhraseClassifiers.h"
#include "agent/planner/PlatformProfiles.h"
#include "agent/planner/RuleCheckMatchFilters.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/SizeClauses.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/FolderNames.h"
#include "platform/text/SplitWords.h"
#include "platform/text/IcuRegex.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

QSet<QString> tokenSet(const QString& text)
{
    const QStringList tokens = splitWords(text.toLower());
    return QSet<QString>(tokens.begin(), tokens.end());
}

// Splits at white space only, so punctuation stays in the words and "report.pdf" remains one
// piece.
QStringList blankSeparated(const QString& text)
{
    return text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

// A text the model filled with one file name ("report.pdf") names a file,
// it is no words inside documents.
bool isFileName(const QString& text)
{
    // Needs two or more letters, digits, "_" or "-", one dot, and an ending of two to five Latin
    // letters or digits. "report.pdf" fits; "v1.5" fails on its one-character ending, and "my
    // report.pdf" on the blank.
    static const IcuRegex pattern(uR"(^[\p{L}\p{N}_\-]{2,}\.[A-Za-z0-9]{2,5}$)"_s);
    return pattern.matches(text);
}

// Words the model copies from "3D files" or "scenes" into the text search;
// alone they say nothing about what a model file holds.
const QStringList& generic3DWords()
{
    static const QStringList stems{u"3d"_s, u"3д"_s, u"scene"_s, u"scenes"_s, u"model"_s, u"models"_s, u"file"_s,
                                   u"files"_s, u"сцен"_s, u"модел"_s, u"файл"_s, u"трёхмер"_s, u"трехмер"_s,
                                   u"scén"_s};
    return stems;
}

const QStringList& pictureWords()
{
    static const QStringList words{u"фото"_s, u"картин"_s, u"изображ"_s, u"снимк"_s, u"кадр"_s, u"видео"_s,
                                   u"photo"_s, u"image"_s, u"picture"_s, u"video"_s, u"obráz"_s, u"fotk"_s};
    return words;
}

// The tools for which a picture description may repeat the destination folder, used by
// `describesDestination`. Others, such as archive, lose a description like that.
bool writesIntoFolder(Tool tool)
{
    static const QSet<Tool> tools{Tool::move,    Tool::copy,          Tool::organize,     Tool::extract,
                                  Tool::createFolders, Tool::downloadVideo, Tool::upscale};
    return tools.contains(tool);
}

// The words of a check step that name the check itself ("brand guide",
// "safe zone"), not what the files show.
const QSet<QString>& checkWords()
{
    static const QSet<QString> words{
        u"brand"_s, u"check"_s, u"guide"_s, u"guidelines"_s, u"policy"_s, u"profile"_s, u"qc"_s,
        u"safe"_s, u"zone"_s, u"zónu"_s, u"zóna"_s, u"safezone"_s, u"сейфзону"_s, u"сейфзона"_s,
        u"сейфзоны"_s, u"сейф"_s, u"зону"_s, u"титры"_s, u"titles"_s, u"logo"_s, u"лого"_s, u"логотип"_s};
    return words;
}

// Search words the model put in the description or text that the command
// never says.
void cleanSearchWords(Step& step, const StepPass& pass)
{
    const Texts& texts = pass.texts;
    Match& match = step.match;
    // The table is looked up with the whole description in lower case. A description without an
    // entry stays, and one with an entry goes when the command says none of its synonyms.
    if (const auto synonyms = searchSynonyms().constFind(match.description.toLower());
        synonyms != searchSynonyms().cend() && !mentionsAny(*synonyms, texts.lower))
        match.description.clear();

    // A command about files that mention something means their content, so the model's names move
    // into the text search. "*invoice*" is trimmed to "invoice" and added to the text, and of the
    // names only the extension patterns stay. "In name" words in the command prevent this.
    if (mentionsAny(mentionWords(), texts.lower) && !mentionsAny(inNameWords(), texts.lower) && !match.names.isEmpty()) {
        QStringList searched;
        for (const QString& name : std::as_const(match.names)) {
            qsizetype begin = 0;
            qsizetype end = name.size();
            const auto trimmedAway = [](QChar c) { return c == u'*' || c == u'?' || c.isSpace(); };
            // The two bounds stop at each other, so a name made only of wildcards becomes empty
            // without reading past its end. Wildcards inside a name are kept.
            while (begin < end && trimmedAway(name.at(begin)))
                ++begin;
            while (end > begin && trimmedAway(name.at(end - 1)))
                --end;
            searched.append(name.mid(begin, end - begin));
        }
        searched = visibleNames(searched);
        // With no usable word left, text and names both stay as they were.
        if (!searched.isEmpty()) {
            QStringList textWords = blankSeparated(match.text);
            for (const QString& word : std::as_const(searched))
                if (!containsIgnoringCase(textWords, word))
                    textWords.append(word);
            match.text = textWords.join(u' ');
            match.names = extensionPatterns(match.names);
        }
    }

    // Comes after the move above, so a lone file name that was just put into the text can return
    // to the names here. It replaces the whole name list.
    if (isFileName(match.text)) {
        match.names = {match.text};
        match.text.clear();
    }
    if (!match.text.isEmpty())
        match.text = wordsOutsideFolderPhrases(blankSeparated(match.text), texts.plain).join(u' ');
    // Tested again because the line before may have emptied the text.
    if (!match.text.isEmpty() && match.kinds.contains(Kind::model)
        && allHaveStems(splitWords(match.text.toLower()), generic3DWords()))
        match.text.clear();
}

// What a check step checks against, as the command names it.
void settleAgainst(Step& step, const QString& lower)
{
    // Words the model made up for the target are replaced by those the command says: one name for
    // a preflight, all that are mentioned for a brand check. For other tools the target is
    // cleared.
    if (!step.against.isEmpty() && !nameSaid(step.against, lower)) {
        const QStringList tokens = splitWords(step.against);
        if (step.tool == Tool::preflight)
            step.against = firstMentionedName(tokens, lower).value_or(QString());
        else if (step.tool == Tool::brandCheck)
            step.against = namesMentioned(tokens, lower).join(u' ');
        else
            step.against.clear();
    }
    // Also covers a target the model left empty: "check for tiktok" gives "TikTok". Without a
    // platform word it stays empty.
    if (step.tool == Tool::preflight && step.against.isEmpty())
        step.against = platformProfileName(lower).value_or(QString());
}

// The destination folder copied into the description: a folder word, or
// only the words of `inside`; a picture moved into "Отпуск" may still be
// described by it.
bool describesDestination(const Step& step, const QString& lower)
{
    static const QStringList folderWords{u"folder"_s, u"папк"_s, u"created"_s, u"создан"_s, u"složk"_s};
    // Looks at the description alone and comes first, so a folder word in it decides even for
    // pictures.
    const QString description = step.match.description.toLower();
    if (mentionsAny(folderWords, description))
        return true;
    const QSet<QString> insideTokens = tokenSet(step.inside);
    // An empty `inside` covers nothing. With "Holiday" as destination, the description "holiday"
    // is covered: a move keeps it when the command speaks of photos, otherwise it goes.
    const bool covered = !insideTokens.isEmpty() && allStemMatch(droppingGenericNames(tokenSet(description)), insideTokens);
    return covered && !(mentionsAny(pictureWords(), lower) && writesIntoFolder(step.tool));
}

} // namespace

// Turns "pack what is in this folder" into "pack the folder itself". A step with `inside` set to
// "Reports" and no other filter gets a match for a folder named "Reports", and `inside` becomes
// empty. Words for the contents, such as "files in", stop this for all steps, since they are
// looked for in the whole command.
void archiveOfNamedFolder(QList<Step>& steps, const Texts& texts)
{
    static const QStringList contentsWords{u"внутри"_s,   u"содержим"_s, u"файлы из"_s, u"файлов из"_s,
                                           u"файлы в"_s,  u"файлов в"_s, u"files in"_s, u"contents"_s,
                                           u"inside"_s,   u"uvnitř"_s,   u"obsah"_s};
    if (steps.isEmpty() || mentionsAny(contentsWords, texts.lower))
        return;
    // The words the match was last rebuilt from.
    const bool convertLast = steps.last().tool == Tool::convert && !sizeLimits(sizeText(texts));
    const QString words = removingFolderPhrases(convertLast ? removingTargetFormat(texts.plain) : texts.plain);
    // A kind or extension said outside the folder phrases means that only some files are wanted,
    // so packing the whole folder would take too much.
    QList<Kind> otherKinds = kindWords(words);
    otherKinds.removeAll(Kind::folder);
    const bool other = !otherKinds.isEmpty() || !droppingContainerExtensions(FileLexicon::extensions(words)).isEmpty();
    if (other)
        return;
    for (Step& step : steps) {
        const Match& match = step.match;
        if ((step.tool != Tool::archive && step.tool != Tool::diskImage) || step.source != Source::match
            || step.inside.isEmpty() || step.place != VoiceCommand::Place::current || !match.description.isEmpty()
            || !match.text.isEmpty())
            continue;
        // An empty list of kinds passes. Images pass too, as the words "disk image" can be read as
        // that kind.
        const bool foldersOrImages = std::ranges::all_of(
            match.kinds, [](Kind kind) { return kind == Kind::folder || kind == Kind::image; });
        if (!namesOnlyFolderOrDiskImages(match.names, step.inside) || !foldersOrImages)
            continue;
        // Starts from a fresh match, so a size, date or exclusion of the old one does not carry
        // over. The name is copied before `inside` is cleared.
        Match folder;
        folder.names = {step.inside};
        folder.kinds = {Kind::folder};
        step.match = folder;
        step.inside.clear();
    }
}

// Takes "{name}" out of the new name unless the command asks to add to the old one: "Trip {name}"
// becomes "Trip".
void renameWithName(Step& step, const StepPass& pass)
{
    static const QString placeholder = u"{name}"_s;
    if (step.tool != Tool::rename || !step.newName.contains(placeholder)
        || mentionsAny(addToNameWords(), pass.texts.lower))
        return;
    step.newName = step.newName.remove(placeholder).trimmed();
    // A new name that was only the placeholder would end up empty, so the placeholder is put back.
    if (step.newName.isEmpty())
        step.newName = placeholder;
}

// The grouping said in the command wins over the model's, and extension is used when neither gives
// one. The document corrections come last and so apply to a said grouping too.
void organizeGrouping(Step& step, const StepPass& pass)
{
    static const QStringList documentWords{u"документ"_s, u"document"_s, u"dokument"_s, u"бумаг"_s};
    static const QStringList fileTypeWords{u"файл"_s, u"file"_s, u"soubor"_s, u"формат"_s, u"расшир"_s, u"format"_s};
    if (step.tool != Tool::organize)
        return;
    const QString& lower = pass.texts.lower;
    const std::optional<Grouping> said = grouping(lower);
    Grouping by = said.value_or(step.by.value_or(Grouping::extension));
    // "Size" can mean pixels or bytes. A resolution that only the model chose becomes file size
    // when the command mentions size.
    if (by == Grouping::resolution && !said && mentionsSize(lower))
        by = Grouping::fileSize;
    const bool documentWord = mentionsAny(documentWords, lower);
    const bool fileWord = mentionsAny(fileTypeWords, lower);
    const bool documentKinds = std::ranges::any_of(step.match.kinds, [](Kind kind) {
        return kind == Kind::document || kind == Kind::pdf || kind == Kind::table || kind == Kind::slides;
    });
    // "Sort documents by type" means the type of document, but with a word such as "files" or
    // "format" the file kind is kept.
    if (by == Grouping::kind && documentWord && !fileWord)
        by = Grouping::documentType;
    else if (by == Grouping::content && (documentWord || documentKinds))
        by = Grouping::documentType;
    step.by = by;
}

// The order matters: search words are cleaned first, then the check target is settled, and only
// then is the description compared with it.
void descriptionAndTextCleanup(Step& step, const StepPass& pass)
{
    const QString& lower = pass.texts.lower;
    Match& match = step.match;
    cleanSearchWords(step, pass);

    // Kept from before the target is settled, because a description copied from the model's
    // wording must still be recognised after that wording is replaced or cleared.
    const QString modelAgainst = step.against;
    settleAgainst(step, lower);

    if (!match.description.isEmpty()
        && (sameFoldedName(match.description, step.against) || sameFoldedName(match.description, modelAgainst)
            || sameFoldedName(match.description, step.tag)))
        match.description.clear();
    if (!match.description.isEmpty() && describesDestination(step, lower))
        match.description.clear();

    if (step.tool == Tool::preflight || step.tool == Tool::brandCheck) {
        // The known words are both forms of the target, the brand said in the command and the
        // general check words. A text made only of them, such as "safe zone", names the check and
        // would find no files; one further word keeps it.
        QSet<QString> known = tokenSet(modelAgainst + u' ' + step.against + u' ' + brandName(lower).value_or(QString()));
        known.unite(checkWords());
        if (!match.description.isEmpty() && allWordsKnown(match.description, known))
            match.description.clear();
        if (!match.text.isEmpty() && allWordsKnown(match.text, known))
            match.text.clear();
    }

    if (!match.description.isEmpty() && !step.newName.isEmpty()) {
        // Clears a description that only repeats the new name: with "Prague trip" as new name,
        // "trip" goes and "trip photos" stays. A description made only of placeholders is left
        // alone.
        const QStringList described = droppingNamePlaceholders(splitWords(match.description.toLower()));
        const QSet<QString> named = tokenSet(step.newName);
        if (!described.isEmpty()
            && std::ranges::all_of(described, [&](const QString& word) { return named.contains(word); }))
            match.description.clear();
    }

    if (step.tool == Tool::setField)
        if (const std::optional<FieldValue> assignment = fieldAssignment(pass.texts.said)) {
            // The field and its value say what to write, not which files to take, so both leave
            // the names. Empty parts are skipped.
            QStringList said;
            for (const QString& part : {assignment->field.toLower(), assignment->value.toLower()})
                if (!part.isEmpty())
                    said.append(part);
            removeNames(match.names, said);
        }
}

} // namespace tarnwick::Agent::RuleCheck
