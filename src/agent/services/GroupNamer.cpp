#include "agent/services/GroupNamer.h"

#include "agent/services/FolderNames.h"
#include "llm/prompts/ReplyLanguage.h"
#include "platform/threads/OnWorkPool.h"
#include "search/vlm/VisionDescriber.h"
#include "search/vlm/VisionPreviews.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

constexpr char kSchema[] = R"({"type":"object","properties":{"name":{"type":"string"}},"required":["name"]})";
constexpr int kPredicted = 1500;

// The Base64 JPEG of the sheet of the first pictures; empty without any.
QByteArray sheetOf(const QList<QUrl>& files)
{
    QList<QImage> pictures;
    const qsizetype tried = std::min<qsizetype>(files.size(), kNamerPictures);
    for (qsizetype index = 0; index < tried; ++index) {
        QImage picture = VisionLM::previewImage(files[index], kNamerPixels);
        if (!picture.isNull())
            pictures.append(std::move(picture));
    }
    return VisionLM::jpegBase64(VisionLM::contactSheet(pictures, kNamerPixels, false));
}

// The name in the answer, cleaned and capitalised; none when it is no JSON
// object with a text "name" that cleaning leaves something of.
std::optional<QString> nameIn(const QString& answer)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    const QJsonValue name = document.object().value(u"name");
    if (!document.isObject() || !name.isString())
        return std::nullopt;
    std::optional<QString> cleaned = VoiceCommand::safeFolderName(name.toString());
    if (!cleaned || cleaned->isEmpty())
        return std::nullopt;
    // The first character whole, a letter beyond the first plane included.
    const qsizetype first = cleaned->at(0).isHighSurrogate() && cleaned->size() > 1 ? 2 : 1;
    return cleaned->left(first).toUpper() + cleaned->mid(first);
}

} // namespace

QString groupNamerPrompt(const QString& language)
{
    return u"These pictures were grouped together in a file manager. Return JSON {\"name\": \"...\"}: a folder "
           "name in "_s
           + replyLanguageName(language)
           + u", 1–3 words, first letter capitalized, a plural noun saying what they have in common (\"Owls\", "
             "\"Night streets\", \"Logos\", \"Портреты\")."_s;
}

QCoro::Task<std::optional<QString>> nameGroup(QList<QUrl> files, QString language, QString model,
                                              OllamaClient client)
{
    // GCC 12 destroys a temporary inside a co_await operand twice: the work
    // is a local first.
    const auto draw = [files] { return sheetOf(files); };
    const QByteArray sheet = co_await onWorkPool(draw);
    if (sheet.isEmpty())
        co_return std::nullopt;
    const QByteArray chat = OllamaClient::chatBody(model, groupNamerPrompt(language),
                                                   QString::number(files.size()) + u" pictures"_s, QJsonObject{},
                                                   kPredicted);
    const QByteArray body = OllamaClient::withPicture(chat, sheet, QByteArrayView(kSchema));
    QString answer;
    try {
        answer = co_await client.postChat(model, body);
    } catch (...) {
        // A server that is not running, a missing model, a time-out or an
        // empty answer names nothing; the caller decides what the group is.
        co_return std::nullopt;
    }
    co_return nameIn(answer);
}

} // namespace tarnwick::Agent
