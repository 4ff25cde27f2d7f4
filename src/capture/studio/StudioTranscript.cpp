/*
 * Stores a recording's caption lines as a JSON side file and reads them back. save encodes and
 * writes on the calling thread, while saveInTurn hands the same work to one serial queue, so
 * writes happen in the order they were queued. toJson signals a refusal with empty bytes, which
 * save checks before it touches the file.
 */
#include "capture/studio/StudioTranscript.h"

#include "capture/studio/StudioJson.h"
#include "capture/studio/StudioSideFile.h"
#include "platform/threads/SerialQueue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

#include <cmath>

namespace tarnwick::StudioTranscript {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcTranscript, "tarnwick.studio.transcript")

const QString kSuffix = u".transcript.json"_s;

} // namespace

QByteArray toJson(const QList<CaptionLine>& lines)
{
    // Qt's objects sort their keys; a line keeps its keys in their order
    // (start, end, text), so each value is encoded alone and joined.
    auto encoded = [](const QJsonValue& value) {
        // QJsonDocument holds only an array or an object at the top, so the value is wrapped and
        // the brackets cut off: 1.5 becomes "[1.5]", and the three characters from index 1 are
        // "1.5".
        const QByteArray inArray = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return inArray.mid(1, inArray.size() - 2);
    };
    QByteArray text = "[";
    for (const CaptionLine& line : lines) {
        if (!std::isfinite(line.start) || !std::isfinite(line.end))
            return {};
        // Only the opening bracket is there before the first line, so the first gets no comma. An
        // empty list ends as "[]", which is not empty and is therefore saved.
        if (text.size() > 1)
            text += ',';
        text += "{\"start\":" + encoded(line.start) + ",\"end\":" + encoded(line.end) + ",\"text\":" +
                encoded(line.text) + '}';
    }
    return text + ']';
}

std::optional<QList<CaptionLine>> fromJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isArray())
        return std::nullopt;
    QList<CaptionLine> lines;
    for (const QJsonValue& value : document.array()) {
        // toObject() gives an empty object for any other kind of value, so the lookups are
        // harmless and isObject() below decides.
        const QJsonObject object = value.toObject();
        const std::optional<double> start = StudioJson::number(object, u"start"_s);
        const std::optional<double> end = StudioJson::number(object, u"end"_s);
        const QJsonValue words = object.value(u"text"_s);
        if (!value.isObject() || !start || !end || !words.isString())
            return std::nullopt;
        lines.append({*start, *end, words.toString()});
    }
    return lines;
}

bool save(const QList<CaptionLine>& lines, const QUrl& recording, const QUrl& folder)
{
    const QByteArray text = toJson(lines);
    if (text.isEmpty()) {
        qCWarning(lcTranscript) << "captions with a time that is not finite were not saved";
        return false;
    }
    return StudioSideFile::write(recording, folder, kSuffix, text, "the captions");
}

void saveInTurn(QList<CaptionLine> lines, QUrl recording, QUrl folder)
{
    // Made on first use; at exit it writes what was queued, then ends,
    // before the log it may write to goes (made first, so it goes last).
    static SerialQueue& writes = []() -> SerialQueue& {
        lcTranscript();
        static SerialQueue queue(u"studio.transcripts"_s);
        return queue;
    }();
    // The job owns its data, since it runs after the caller has returned; the result of save is
    // dropped, leaving its log as the only trace.
    writes.post([lines = std::move(lines), recording = std::move(recording), folder = std::move(folder)] {
        save(lines, recording, folder);
    });
}

QList<CaptionLine> load(const QUrl& recording, const QUrl& folder)
{
    const std::optional<QByteArray> text = StudioSideFile::read(recording, folder, kSuffix);
    if (!text)
        return {};
    return fromJson(*text).value_or(QList<CaptionLine>());
}

} // namespace tarnwick::StudioTranscript
