/*
 * Gets a name, a sentence and tags for one file from a vision model, with the visual index as a
 * cache. describe() drives it: a pool step looks up the caption or prepares picture and prompt,
 * the request is sent from the coroutine, parseAnswer() checks the reply, and a second pool step
 * stores it. The modification time read in the first step is the one stored in the last, so both
 * use the same cache key.
 */
#include "search/vlm/VisionDescriber.h"

#include "core/files/FolderPaths.h"
#include "llm/prompts/ReplyLanguage.h"
#include "platform/files/NativePath.h"
#include "platform/text/Graphemes.h"
#include "platform/threads/OnWorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/visual/VisionFiles.h"
#include "search/vlm/VisionPreviews.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <sys/stat.h>

namespace tarnwick::VisionLM {
namespace {

constexpr int kPreviewPixels = 640;
constexpr int kSheetFrames = 6;
constexpr int kSheetCell = 400;
// Has to agree with "maxItems" in kSchema; parseAnswer() applies it again to whatever comes back.
constexpr int kMostTags = 8;
// Both lengths are measured with characterCount(), not in UTF-16 units.
constexpr qsizetype kLongestTag = 30;
constexpr qsizetype kLongestName = 60;

// The property names here are the ones parseAnswer() looks up, so a rename has to be made in both
// places.
const QByteArray kSchema =
    R"({"type":"object","properties":{"name":{"type":"string"},"description":{"type":"string"},)"
    R"("tags":{"type":"array","items":{"type":"string"},"maxItems":8}},"required":["name","description","tags"]})";

// Only a name language other than "en" gets the extra reminder, as the prompts themselves are in
// English.
QString nameWords(const Languages& languages)
{
    const QString word = replyLanguageName(languages.name);
    return languages.name == u"en" ? word : word + QStringLiteral(" (not English)");
}

// The samples follow the language of the name, not that of the description; any code but "ru" and
// "cs" gets the English ones.
QString nameExamples(const QString& code)
{
    if (code == u"ru")
        return QStringLiteral("«сова крупным планом», «красная машина ночью», «логотип на белом»");
    if (code == u"cs")
        return QStringLiteral("«sova zblízka», «červené auto v noci», «logo na bílém»");
    return QStringLiteral("\"owl close up\", \"red car night street\", \"logo on white\"");
}

// {N} and {E} follow the name's language and {T} the text's. With name "cs" and text "en" the
// model sees Czech sample names but is asked for an English sentence and tags.
QString filled(QString prompt, const Languages& languages)
{
    return prompt.replace(u"{N}"_qs, nameWords(languages))
        .replace(u"{E}"_qs, nameExamples(languages.name))
        .replace(u"{T}"_qs, replyLanguageName(languages.text));
}

bool inCleaningSet(char32_t c)
{
    // Built once, on first use; C++ makes that initialisation safe when several threads arrive
    // together.
    static const QSet<char32_t> set = [] {
        QSet<char32_t> characters;
        for (const char32_t c : U"/:\\\"'«»“”.,;!?*<>|()[]{}")
            if (c)
                characters.insert(c);
        return characters;
    }();
    return set.contains(c);
}

// The modification time of the entry at the URL's own path (a link's own),
// 0 when its status cannot be read.
double modificationTime(const QUrl& file)
{
    struct stat status {};
    if (::lstat(nativePath(file).constData(), &status) != 0)
        return 0;
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

// Either `cached` is set and the rest is empty, or prompt and picture are meant for a request. An
// empty picture then means that there is nothing to send.
struct Prepared {
    std::optional<VisionDescription> cached;
    QString prompt;
    QByteArray picture;
};

} // namespace

QString picturePrompt(const Languages& languages)
{
    return filled(QStringLiteral("You look at one picture for a file manager and return JSON only.\n"
                                 "- name: a short file name written in {N}, 2–5 words, lowercase, no extension, no "
                                 "punctuation, saying what is shown: {E}. For a layout or banner, name the brand or "
                                 "headline if readable.\n"
                                 "- description: one sentence in {T} — what is shown, the setting, the style.\n"
                                 "- tags: 4–8 keywords in {T}, lowercase, one or two words each: objects, scene, "
                                 "colours, style."),
                  languages);
}

QString videoPrompt(const Languages& languages)
{
    return filled(QStringLiteral("You see a contact sheet of one video: numbered frames from its shots, in order (1 is "
                                 "the start). Return JSON only.\n"
                                 "- name: a short file name written in {N}, 2–6 words, lowercase, no extension, no "
                                 "punctuation, saying what the video shows: {E}.\n"
                                 "- description: one or two sentences in {T} — what happens in the video, the "
                                 "setting, who or what is in it, the actions, and the kind of shots (wide, medium, "
                                 "close-up, aerial).\n"
                                 "- tags: 4–8 keywords in {T}, lowercase: objects, actions, scene, shot types, mood."),
                  languages);
}

// "Red-Car: Night.JPG" becomes "red-car night jpg": the colon and the dot turn into spaces,
// simplified() joins the words, and the hyphen stays because it is not in the set.
QString cleanName(const QString& proposed)
{
    QString text;
    // Goes by whole code points, so a character outside the basic plane is not split into
    // surrogates.
    for (const char32_t c : proposed.toLower().toUcs4())
        text.append(inCleaningSet(c) ? QString(u' ') : QString::fromUcs4(&c, 1));
    QString name = text.simplified();
    if (characterCount(name) > kLongestName)
        name = leftCharacters(name, kLongestName).trimmed();
    return name;
}

std::optional<VisionDescription> parseAnswer(const QString& answer)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    VisionDescription description;
    // A missing key or a value that is not a string reads as empty text, so wrong types need no
    // check of their own here.
    description.name = cleanName(object.value(u"name").toString());
    description.description = object.value(u"description").toString().trimmed();
    const QJsonArray tags = object.value(u"tags").toArray();
    // One entry of another type discards the whole list, but name and description still count.
    const bool onlyStrings = std::all_of(tags.begin(), tags.end(), [](const QJsonValue& tag) { return tag.isString(); });
    if (onlyStrings) {
        for (const QJsonValue& value : tags) {
            const QString tag = value.toString().toLower().trimmed();
            // Compared after lower-casing and trimming, so "Owl" and " owl " give one tag. Skipped
            // entries do not use up the limit of eight.
            if (tag.isEmpty() || characterCount(tag) > kLongestTag || description.tags.contains(tag))
                continue;
            description.tags.append(tag);
            if (description.tags.size() == kMostTags)
                break;
        }
    }
    // Tags alone do not make a description.
    if (description.name.isEmpty() && description.description.isEmpty())
        return std::nullopt;
    return description;
}

// Empty bytes are the failure signal that describe() tests before it asks the model.
QByteArray jpegBase64(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    // JPEG holds no alpha: what is see-through lies on black, as it is stored.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
        return {};
    return bytes.toBase64();
}

QByteArray requestBody(const QString& model, const QString& prompt, const QString& fileName,
                       const QByteArray& base64Picture)
{
    // The schema goes in with the picture in the second step; the client's body is built with an
    // empty object in its place.
    const QByteArray body = OllamaClient::chatBody(model, prompt, QStringLiteral("File: ") + fileName, QJsonObject{},
                                                   1500, 8192);
    return OllamaClient::withPicture(body, base64Picture, kSchema);
}

QCoro::Task<std::optional<VisionDescription>> describe(QUrl file, Languages languages, QString model,
                                                       OllamaClient client, VisualIndex& index,
                                                       std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders)
{
    const QString path = VisualIndex::indexPath(file);
    // Part of the cache key: "cs/en" and "en/en" are kept as separate captions of the same file.
    const QString lang = languages.name + u'/' + languages.text;
    VisualIndex* store = &index;
    double mtime = 0;
    // GCC 12 destroys a temporary inside a co_await operand twice: the work
    // is a local first.
    const auto prepare = [file, languages, path, lang, store, placeholders, &mtime] {
        // Read before the picture is made. If the file changes while the model is working, the
        // caption is stored under the old time and the next lookup with the new time does not take
        // it for current. The reference writes into the coroutine's frame, where the save below
        // reads it.
        mtime = modificationTime(file);
        Prepared prepared;
        prepared.cached = store->caption(path, lang, mtime);
        if (prepared.cached)
            return prepared;
        QImage picture;
        // A video whose content is not on this computer skips the contact sheet, which would have
        // to read the file.
        if (isVideo(file) && !placeholders->isDataless(file)) {
            picture = videoContactSheet(file, kSheetFrames, kSheetCell);
            prepared.prompt = videoPrompt(languages);
        }
        // Also catches a video whose contact sheet came out empty. The prompt is replaced together
        // with the picture, as the video prompt speaks of numbered frames that a plain preview
        // lacks.
        if (picture.isNull()) {
            picture = previewImage(file, kPreviewPixels, *placeholders);
            prepared.prompt = picturePrompt(languages);
        }
        prepared.picture = jpegBase64(picture);
        return prepared;
    };
    const Prepared prepared = co_await onWorkPool(prepare);
    if (prepared.cached)
        co_return prepared.cached;
    // Nothing could be drawn or encoded, so the model is not asked.
    if (prepared.picture.isEmpty())
        co_return std::nullopt;

    const QByteArray body = requestBody(model, prepared.prompt, displayName(file), prepared.picture);
    std::optional<VisionDescription> description;
    try {
        description = parseAnswer(co_await client.postChat(model, body));
    } catch (...) {
        // An unreachable, slow or refusing server, or a cancel, describes
        // nothing; the caller says what it means.
        co_return std::nullopt;
    }
    // An unreadable answer is not stored, so a later call asks again.
    if (!description)
        co_return std::nullopt;
    const VisionDescription answer = *description;
    const auto save = [store, answer, path, lang, mtime] { store->storeCaption(answer, path, lang, mtime); };
    // Awaited before returning, so the save has run by the time the caller has the description.
    co_await onWorkPool(save);
    co_return description;
}

} // namespace tarnwick::VisionLM
