/*
 * Finds the output format in a command by looking words up in one table of spoken forms. A word
 * that follows a preposition or "формат…" outranks a bare format word, and within each group the
 * last one wins. targetFormat() and removingTargetFormat() apply the same two passes in the same
 * order, so the text removed is the text that named the format; a change to one must be made in
 * the other.
 */
#include "agent/formats/FormatTargets.h"

#include "platform/text/IcuRegex.h"

#include <QList>

namespace tarnwick::Agent {
namespace {

// Offset and length count UTF-16 units, as QString::sliced() and replace() expect.
struct Span {
    qsizetype start;
    qsizetype length;
};

// Group 1 is whatever word follows, format or not: "в папке" matches too, and callers drop it
// because the table lacks "папке". In "в формат эксель" the optional middle part takes "формат",
// which leaves "эксель" for the group.
const IcuRegex& formatPhrase()
{
    static const IcuRegex pattern(QStringLiteral(
        "(?:\\bв|\\bво|\\bto|\\binto|\\bas|\\bdo|\\bna|\\bкак|формат\\w*)\\s+(?:формат\\w*\\s+|format\\s+)?"
        "([\\p{L}\\p{N}]+)"));
    return pattern;
}

// Where each maximal run of letters and digits lies, in order.
QList<Span> wordSpans(const QString& text)
{
    QList<Span> spans;
    qsizetype start = -1;
    // Runs one step past the last character, where inWord is false, so that a word ending the text
    // is closed as well. "a mp4" gives {0, 1} and {2, 3}.
    for (qsizetype at = 0; at <= text.size();) {
        char32_t character = 0;
        qsizetype units = 1;
        if (at < text.size()) {
            character = text[at].unicode();
            // A surrogate pair is judged as one character and stepped over whole; its halves are
            // not letters by themselves and would break the word.
            if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
                character = QChar::surrogateToUcs4(text[at], text[at + 1]);
                units = 2;
            }
        }
        const bool inWord = at < text.size() && QChar::isLetterOrNumber(character);
        if (inWord && start < 0)
            start = at;
        if (!inWord && start >= 0) {
            spans.append({start, at - start});
            start = -1;
        }
        at += units;
    }
    return spans;
}

QString blanking(const QString& text, qsizetype start, qsizetype length)
{
    // Changes a copy. Only the match itself becomes one blank, so the blanks around it stay:
    // "сделай в png быстро" ends up with three in a row.
    return QString(text).replace(start, length, u' ');
}

} // namespace

const QHash<QString, QString>& formatWords()
{
    static const QHash<QString, QString> words = [] {
        const struct {
            const char* format;
            std::initializer_list<const char*> words;
        } byFormat[] = {
            {"jpg", {"jpg", "jpeg", "джпег", "джипег", "жпег", "джпг"}},
            {"png", {"png", "пнг"}},
            {"tiff", {"tif", "tiff", "тиф", "тифф"}},
            {"psd", {"psd", "псд"}},
            {"webp", {"webp", "вебп"}},
            {"bmp", {"bmp"}},
            {"ico", {"ico"}},
            {"eps", {"eps"}},
            {"pdf", {"pdf", "пдф"}},
            {"docx", {"docx"}},
            {"doc", {"doc"}},
            {"rtf", {"rtf"}},
            {"txt", {"txt", "text"}},
            {"html", {"html"}},
            {"odt", {"odt"}},
            {"pptx", {"pptx"}},
            {"mp4", {"mp4", "мп4"}},
            {"mov", {"mov", "мов"}},
            {"m4v", {"m4v"}},
            {"gif", {"gif", "гиф", "гифку", "гифки", "гифка"}},
            {"mp3", {"mp3", "мп3"}},
            {"wav", {"wav", "вав"}},
            {"aac", {"aac"}},
            {"m4a", {"m4a"}},
            {"flac", {"flac", "флак"}},
            {"aiff", {"aiff", "aif"}},
            {"ogg", {"ogg"}},
            {"alac", {"alac"}},
            {"caf", {"caf"}},
            {"tga", {"tga"}},
            {"jp2", {"jp2", "jpeg2000"}},
            {"icns", {"icns"}},
            {"exr", {"exr"}},
            {"opus", {"опус", "opus"}},
            {"csv", {"csv"}},
            {"tsv", {"tsv"}},
            {"xlsx", {"xlsx", "эксель", "excel"}},
            {"srt", {"srt", "субтитры"}},
            {"vtt", {"vtt", "webvtt"}},
            {"ass", {"ass"}},
            {"sbv", {"sbv"}},
            {"lrc", {"lrc"}},
            {"ttml", {"ttml"}},
            {"smi", {"smi", "sami"}},
            {"obj", {"obj"}},
            {"stl", {"stl"}},
            {"ply", {"ply"}},
            {"usdz", {"usdz"}},
            {"usda", {"usda"}},
            {"usdc", {"usdc", "usd"}},
            {"abc", {"alembic", "abc"}},
        };
        // Turned round so that the spoken form is the key. Each format also lists its own name, so
        // the table can be asked with a file extension too. A word listed under two formats would
        // keep the later one.
        QHash<QString, QString> table;
        for (const auto& each : byFormat) {
            for (const char* word : each.words)
                table.insert(QString::fromUtf8(word), QString::fromUtf8(each.format));
        }
        return table;
    }();
    return words;
}

std::optional<QString> targetFormat(const QString& command)
{
    std::optional<QString> named;
    // Later matches overwrite earlier ones, but a phrase whose word is no format leaves `named`
    // alone: "to png в папке" still gives "png".
    for (const IcuRegex::Match& match : formatPhrase().allMatches(command)) {
        if (const auto found = formatWords().constFind(match.groups[1]); found != formatWords().constEnd())
            named = *found;
    }
    if (named)
        return named;
    // Reached only without a format phrase, as in "сделай гифку", which gives "gif". In "to jpg
    // not png" the phrase has already settled on "jpg".
    for (const Span& word : wordSpans(command)) {
        if (const auto found = formatWords().constFind(command.sliced(word.start, word.length));
            found != formatWords().constEnd())
            named = *found;
    }
    return named;
}

QString removingTargetFormat(const QString& command)
{
    const QList<IcuRegex::Match> phrases = formatPhrase().allMatches(command);
    // Walks from the end, so the first hit is the last phrase, the one targetFormat() chose.
    // Nothing else is taken out: "png to jpg" keeps its "png".
    for (auto match = phrases.crbegin(); match != phrases.crend(); ++match) {
        if (formatWords().contains(match->groups[1]))
            return blanking(command, match->start, match->groups[0].size());
    }
    const QList<Span> words = wordSpans(command);
    for (auto word = words.crbegin(); word != words.crend(); ++word) {
        if (formatWords().contains(command.sliced(word->start, word->length)))
            return blanking(command, word->start, word->length);
    }
    return command;
}

} // namespace tarnwick::Agent
