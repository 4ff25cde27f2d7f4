#pragma once

#include "platform/Error.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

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

    bool operator==(const FileSpec&) const = default;
};

// What the installer writes for an installed model.
struct Manifest {
    QString id;
    qint64 version = 0;
    FileSpec imageEncoder;
    FileSpec textEncoder;
    FileSpec tokenizer;

    // The tag of every vector this model made: the id, "@" and the version
    // in plain decimal ("siglip2@12", "x@-1"). The visual index selects
    // vectors by it, so another model's or version's never mix in.
    QString key() const;

    bool operator==(const Manifest&) const = default;
};

// Why the model gave no embedding.
class Failure : public Error {
public:
    enum class Case { notInstalled, noOutput };

    // No model is loaded (never installed, or released after a rest).
    static Failure notInstalled();
    // The prediction holds no usable embedding.
    static Failure noOutput();

    Case kind() const { return kind_; }

private:
    Failure(Case kind, const QString& message);

    Case kind_;
};

} // namespace tarnwick::SemanticModel
