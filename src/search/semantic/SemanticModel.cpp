/*
 * Turns model manifests and their file records into JSON and back, and builds the failures with
 * their sentences for the user. Reading is strict: small helpers check the type of each value and
 * answer none on a mismatch, and one none makes the whole record none, so no half-filled manifest
 * gets out. Each failure is made by a named function that pairs a case, for code to test, with a
 * localized message.
 */
#include "search/semantic/SemanticModel.h"

#include "platform/text/Localization.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace tarnwick::SemanticModel {
namespace {

// A JSON integer: a whole number within qint64. Qt answers the fallback for
// anything else, so two different fallbacks tell a real value from one.
std::optional<qint64> integer(const QJsonValue& value)
{
    // The number 5 reads as 5 both times and is kept; 1.5 reads as 0 and then as 1, so it gives
    // none.
    const qint64 read = value.toInteger(0);
    if (!value.isDouble() || read != value.toInteger(1))
        return std::nullopt;
    return read;
}

std::optional<QString> text(const QJsonValue& value)
{
    // Qt's toString answers an empty string for other types, so without this check a missing key
    // would pass as an empty text.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> number(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QStringList> texts(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : value.toArray()) {
        // One element of another type spoils the list; it is not skipped, as a shortened list
        // would look complete.
        if (!element.isString())
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

std::optional<FileSpec> file(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return FileSpec::fromJson(value.toObject());
}

} // namespace

QJsonObject FileSpec::toJson() const
{
    return QJsonObject{
        {u"name"_s, name},
        {u"urls"_s, QJsonArray::fromStringList(urls)},
        {u"sha256"_s, sha256},
        {u"bytes"_s, QJsonValue(bytes)},
    };
}

std::optional<FileSpec> FileSpec::fromJson(const QJsonObject& json)
{
    const auto name = text(json[u"name"]);
    const auto urls = texts(json[u"urls"]);
    const auto sha256 = text(json[u"sha256"]);
    const auto bytes = integer(json[u"bytes"]);
    // Only absence or a wrong type counts here: an empty name, an empty address list or a size of
    // 0 is accepted.
    if (!name || !urls || !sha256 || !bytes)
        return std::nullopt;
    // The values are matched by position, so their order must follow the fields of FileSpec.
    return FileSpec{*name, *urls, *sha256, *bytes};
}

QString Manifest::key() const
{
    // Only the id and version enter the tag. A change to the model that makes its vectors differ
    // therefore needs a new version, or old and new vectors would be searched together.
    return id + u'@' + QString::number(version);
}

qint64 Manifest::downloadBytes() const
{
    // Both towers in one file are fetched once.
    const qint64 text = textEncoder.name == imageEncoder.name ? 0 : textEncoder.bytes;
    // One shared file of 800 bytes and a tokenizer of 20 give 820; separate towers of 500 and 300
    // give the same 820.
    return imageEncoder.bytes + text + tokenizer.bytes;
}

QJsonObject Manifest::toJson() const
{
    // The keys must stay the same as those in fromJson: one renamed on a single side makes every
    // record written here read back as none.
    return QJsonObject{
        {u"id"_s, id},
        {u"version"_s, QJsonValue(version)},
        {u"title"_s, title},
        {u"license"_s, license},
        {u"imageEncoder"_s, imageEncoder.toJson()},
        {u"textEncoder"_s, textEncoder.toJson()},
        {u"tokenizer"_s, tokenizer.toJson()},
        {u"embeddingDim"_s, QJsonValue(embeddingDim)},
        {u"imageSize"_s, QJsonValue(imageSize)},
        {u"contextLength"_s, QJsonValue(contextLength)},
        {u"logitScale"_s, logitScale},
        {u"logitBias"_s, logitBias},
        {u"minimumOS"_s, QJsonValue(minimumOS)},
    };
}

std::optional<Manifest> Manifest::fromJson(const QJsonObject& json)
{
    const auto id = text(json[u"id"]);
    const auto version = integer(json[u"version"]);
    const auto title = text(json[u"title"]);
    const auto license = text(json[u"license"]);
    const auto imageEncoder = file(json[u"imageEncoder"]);
    const auto textEncoder = file(json[u"textEncoder"]);
    const auto tokenizer = file(json[u"tokenizer"]);
    const auto embeddingDim = integer(json[u"embeddingDim"]);
    const auto imageSize = integer(json[u"imageSize"]);
    const auto contextLength = integer(json[u"contextLength"]);
    const auto logitScale = number(json[u"logitScale"]);
    const auto logitBias = number(json[u"logitBias"]);
    const auto minimumOS = integer(json[u"minimumOS"]);
    if (!id || !version || !title || !license || !imageEncoder || !textEncoder || !tokenizer || !embeddingDim
        || !imageSize || !contextLength || !logitScale || !logitBias || !minimumOS)
        return std::nullopt;
    // Filled by position as well. The three sizes embeddingDim, imageSize and contextLength share
    // one type, so swapping two of them would still compile.
    return Manifest{*id,          *version,      *title,         *license,     *imageEncoder,
                    *textEncoder, *tokenizer,    *embeddingDim,  *imageSize,   *contextLength,
                    *logitScale,  *logitBias,    *minimumOS};
}

Failure::Failure(Case kind, const QString& message)
    : Error(message)
    , kind_(kind)
{
}

Failure Failure::unsupportedOS(qint64 minimumOS)
{
    // The number fills the %lld placeholder through localizedNumbers, unlike the sentences below,
    // which are localized first and then filled by arg.
    return Failure(Case::unsupportedOS, localizedNumbers(u"Semantic search needs macOS %lld or later."_s, {minimumOS}));
}

Failure Failure::checksum(const QString& fileName)
{
    return Failure(Case::checksum,
                   localized(u"%1 does not match its published checksum; the download was discarded."_s).arg(fileName));
}

Failure Failure::unzip(const QString& fileName)
{
    return Failure(Case::unzip, localized(u"Could not unpack %1."_s).arg(fileName));
}

Failure Failure::download(const QString& fileName, qint64 statusCode)
{
    // Both values go into a single arg call, so a file name that itself contains %2 is left as it
    // is.
    return Failure(Case::download,
                   localized(u"Could not download %1 (HTTP %2)."_s).arg(fileName, QString::number(statusCode)));
}

Failure Failure::notInstalled()
{
    return Failure(Case::notInstalled,
                   localized(u"The SigLIP 2 model is not installed — Settings ▸ Tools ▸ Semantic search."_s));
}

Failure Failure::noInput()
{
    return Failure(Case::noInput, localized(u"The model has no usable input."_s));
}

Failure Failure::noOutput()
{
    return Failure(Case::noOutput, localized(u"The model returned no embedding."_s));
}

Failure Failure::badShape()
{
    // Shares its case with the overload below, so kind() cannot tell the two apart; only the
    // message does.
    return Failure(Case::badShape, localized(u"The model's text input is not a fixed token sequence."_s));
}

Failure Failure::badShape(const QString& fileName, const QString& reason)
{
    return Failure(Case::badShape, localized(u"%1 does not hold the model as expected: %2."_s).arg(fileName, reason));
}

Failure Failure::changed(const QString& fileName)
{
    // checkFiles throws this both for a digest that differs and for a file without a kept digest.
    return Failure(Case::changed, localized(u"%1 has changed since the model was installed, so it is not used. Install "
                                            u"the model again in Settings ▸ Tools ▸ Semantic search."_s)
                                      .arg(fileName));
}

} // namespace tarnwick::SemanticModel
