#pragma once

#include "platform/Error.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The on-device image-text model as the installer records it, and the
// failures of the semantic model's users.
namespace tarnwick::SemanticModel {

// One file of a model: its name, the addresses it is fetched from, its
// expected SHA-256 digest and its size in bytes.
struct FileSpec {
    QString name;
    QStringList urls;
    QString sha256;
    qint64 bytes = 0;

    // The record as the manifest file "installed.json" holds it: exactly the
    // keys "name", "urls", "sha256" and "bytes", the size as a whole 64-bit
    // number (never rounded through a double).
    QJsonObject toJson() const;
    // The record read back; none when a key is missing or of another type
    // (a size that is no whole number included). Other keys are ignored.
    static std::optional<FileSpec> fromJson(const QJsonObject& json);

    bool operator==(const FileSpec&) const = default;
};

// What the installer writes for an installed model, and what the catalogue
// knows of a model before it is loaded.
struct Manifest {
    QString id;
    qint64 version = 0;
    QString title;
    QString license;
    FileSpec imageEncoder;
    FileSpec textEncoder;
    FileSpec tokenizer;
    qint64 embeddingDim = 0;
    qint64 imageSize = 0;
    qint64 contextLength = 0;
    // The sigmoid that turns a similarity s into a match probability:
    // 1 / (1 + e^-(s * logitScale + logitBias)).
    double logitScale = 0;
    double logitBias = 0;
    qint64 minimumOS = 0;

    // The tag of every vector this model made: the id, "@" and the version
    // in plain decimal ("siglip2@12", "x@-1"). The visual index selects
    // vectors by it, so another model's or version's never mix in.
    QString key() const;

    // The size of the files together, shown before an install; the two
    // towers' file counted once when both name one file.
    qint64 downloadBytes() const;

    // "installed.json": the thirteen keys, the integers whole, the file
    // records as FileSpec::toJson writes them.
    QJsonObject toJson() const;
    // The manifest read back; none when any of the thirteen keys is missing
    // or of another type. Other keys are ignored.
    static std::optional<Manifest> fromJson(const QJsonObject& json);

    bool operator==(const Manifest&) const = default;
};

// Why the model, its installer or its unpacking failed.
class Failure : public Error {
public:
    enum class Case { unsupportedOS, checksum, unzip, download, notInstalled, noInput, noOutput, badShape, changed };

    // The running system is older than the model's minimumOS.
    static Failure unsupportedOS(qint64 minimumOS);
    // A downloaded file's digest is not the published one.
    static Failure checksum(const QString& fileName);
    // The zip could not be unpacked (refused or damaged).
    static Failure unzip(const QString& fileName);
    // A download answered with an HTTP status other than success.
    static Failure download(const QString& fileName, qint64 statusCode);
    // No model is loaded (never installed, or released after a rest).
    static Failure notInstalled();
    // The model takes no input the encoder can feed.
    static Failure noInput();
    // The prediction holds no usable embedding.
    static Failure noOutput();
    // The text model's input is no fixed row of tokens.
    static Failure badShape();
    // A weights file does not hold what the model needs (a tensor missing,
    // of another shape or type, or lying past the end of the file); the
    // message names the file and the reason.
    static Failure badShape(const QString& fileName, const QString& reason);
    // An installed file is no longer the one the installer checked (its
    // digest differs from the one kept at install, or none was kept); the
    // message names the file and says the model can be installed again.
    static Failure changed(const QString& fileName);

    Case kind() const { return kind_; }

private:
    Failure(Case kind, const QString& message);

    Case kind_;
};

} // namespace tarnwick::SemanticModel
