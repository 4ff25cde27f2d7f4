#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QUrl>

#include <memory>
#include <span>
#include <vector>

namespace tarnwick {

// One weights file of the image-text model in the safetensors layout: an
// 8-byte little-endian header length, a JSON header naming every tensor
// (element type, shape, byte range) with a "__metadata__" table of texts,
// then the tensors' bytes.
//
// Contract:
// - The file is mapped, never read whole. Everything the header says is
//   checked against the file before it is believed: the header lies inside
//   the file, every range lies inside the data and holds exactly the
//   shape's elements of the type. A file that fails any check is
//   SemanticModel::Failure::badShape naming the file and the reason; one
//   that cannot be opened (missing, no regular file) is PosixError.
// - Element types F32, F16 and BF16 are read, widened to 32-bit floats.
// - Read-only once made: any number of threads may read one at once. It
//   blocks on the disk; call it from a worker thread.
class SafeTensors {
public:
    enum class DType { F32, F16, BF16 };

    struct Tensor {
        DType dtype = DType::F32;
        std::vector<qint64> shape;
        qint64 begin = 0;  // in bytes from the start of the data
        qint64 elements = 0;
    };

    explicit SafeTensors(const QUrl& file);
    ~SafeTensors();
    SafeTensors(const SafeTensors&) = delete;
    SafeTensors& operator=(const SafeTensors&) = delete;

    // The file's name, for messages.
    const QString& fileName() const { return fileName_; }
    const QMap<QString, QString>& metadata() const { return metadata_; }
    qsizetype count() const { return tensors_.size(); }
    // Every tensor's name, in order.
    QList<QString> names() const { return tensors_.keys(); }

    // The tensor's shape; badShape when there is no such tensor.
    const Tensor& tensor(const QString& name) const;
    // The whole tensor as floats in its row-major order; badShape when it is
    // missing or its shape is not `shape`.
    std::vector<float> floats(const QString& name, std::span<const qint64> shape) const;
    // Row `index` of a two-dimensional tensor into `out` (as long as a row);
    // badShape when the row is outside the tensor. Tables too large to widen
    // whole are read this way.
    void row(const QString& name, qint64 index, std::span<float> out) const;

    // A badShape failure about this file.
    [[noreturn]] void refuse(const QString& reason) const;

private:
    void widen(const Tensor& tensor, qint64 first, qint64 count, float* out) const;

    QString fileName_;
    std::unique_ptr<QFile> file_;
    const uchar* data_ = nullptr;  // the first byte after the header
    qint64 dataBytes_ = 0;
    QMap<QString, Tensor> tensors_;
    QMap<QString, QString> metadata_;
};

} // namespace tarnwick
