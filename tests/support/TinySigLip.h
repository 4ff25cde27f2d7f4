#pragma once

#include "search/semantic/SemanticModel.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tarnwick::test {

// A SigLIP-shaped image-text model small enough to check by hand: weights
// drawn from a fixed seed, written as the two safetensors files the encoder
// loads, with a tokenizer description and the installer's record, and a
// plain loop forward pass (in double precision) of both towers to compare
// the real pass with.
//
// The tokenizer knows the special tokens <pad> 0, <eos> 1, <unk> 2, the 256
// byte tokens 3 to 258 and 60 pieces from 259 on: the letters, the space
// marker and merges that spell a few words ("red", "car", "blue", ...).
class TinySigLip {
public:
    struct Shape {
        qint64 imageSize = 32;
        qint64 patch = 16;
        qint64 width = 16;
        qint64 heads = 2;
        qint64 layers = 2;
        qint64 mlp = 32;
        qint64 embedding = 8;
        qint64 context = 8;
        QString tokenType = QStringLiteral("int32");
    };
    enum class DType { F32, F16, BF16 };

    struct Tensor {
        std::vector<qint64> shape;
        std::vector<float> values;
    };
    using Tensors = std::map<QString, Tensor>;
    using Metadata = std::map<QString, QString>;

    // The weights are rounded to `dtype` as they are drawn, so the reference
    // sees exactly what the file holds.
    TinySigLip();
    explicit TinySigLip(Shape shape, DType dtype = DType::F32, quint64 seed = 20260301);

    // A safetensors file of the tensors, the metadata (no "__metadata__"
    // at all when empty) and the element type.
    static QByteArray safetensors(const Tensors& tensors, const Metadata& metadata, DType dtype);

    QByteArray imageFile() const { return safetensors(vision, visionMetadata, dtype); }
    QByteArray textFile() const { return safetensors(text, textMetadata, dtype); }
    // The tensors of both towers as the hub publishes them: one file, the
    // shared "logit_scale" and "logit_bias" beside them, no metadata.
    Tensors hubTensors() const;
    QByteArray hubFile() const { return safetensors(hubTensors(), {}, dtype); }
    QByteArray tokenizerJson() const;

    // Writes ImageEncoder.safetensors, TextEncoder.safetensors,
    // tokenizer.json and installed.json (the manifest and the three files'
    // digests, as the installer keeps them) into the model's folder, made
    // with its parents. Under a TempHome in tests.
    void install(const SemanticModel::Manifest& manifest) const;
    // The same in the hub's layout: hubFile() under the manifest's name of
    // the image encoder's file (its text encoder's the same), tokenizer.json
    // and installed.json.
    void installHub(const SemanticModel::Manifest& manifest) const;

    // The towers' outputs before normalising, by plain loops: the picture
    // must be imageSize × imageSize, the row `context` ids long.
    std::vector<double> referenceImage(const QImage& picture) const;
    std::vector<double> referenceText(const std::vector<qint32>& ids) const;

    // The id of a piece of the tokenizer's vocabulary.
    qint32 pieceId(const QString& piece) const;

    Shape shape;
    DType dtype;
    Tensors vision;
    Tensors text;
    Metadata visionMetadata;
    Metadata textMetadata;
    QStringList pieces;
    QList<std::pair<QString, QString>> merges;
};

} // namespace tarnwick::test
