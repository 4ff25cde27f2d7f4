/*
 * Builds a very small SigLIP image and text model from seeded random weights, writes it as model
 * files and computes its embeddings with plain loops in double precision. The constructor fills
 * the vision and text tensors, their metadata and a toy tokenizer. The writers turn these into
 * safetensors and JSON bytes, which the install methods put into a model's folder with their
 * digests. The reference methods work from the tensors in memory and not from the files, so both
 * must hold the same numbers and the same tensor names.
 */
#include "support/TinySigLip.h"

#include "platform/files/NativePath.h"
#include "search/semantic/SemanticModelDigests.h"
#include "search/semantic/SemanticModelFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFloat16>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <stdexcept>

namespace tarnwick::test {
namespace {

using Matrix = std::vector<std::vector<double>>;

// Gives the value that is left after a trip through the file's number type. Weights pass through
// here as they are drawn, so writing them in that type later loses nothing more and the reference
// sees what a reader of the file sees.
float rounded(float value, TinySigLip::DType dtype)
{
    switch (dtype) {
    case TinySigLip::DType::F32:
        return value;
    case TinySigLip::DType::F16:
        return float(qfloat16(value));
    // For example 1.1, which is 0x3F8CCCCD as a float, becomes 0x3F8C0000, which is 1.09375.
    case TinySigLip::DType::BF16: {
        // Truncation: the file keeps the top half. (g++ 12 at -O2 folds a
        // mask of the value’s bits away here, so the low bytes are cleared.)
        char bytes[4];
        qToLittleEndian(value, bytes);
        bytes[0] = bytes[1] = 0;
        return qFromLittleEndian<float>(bytes);
    }
    }
    return value;
}

// Draws tensors from one random sequence, so a seed gives the same weights again only while the
// calls keep their order and shapes. A tensor added in the middle changes each one drawn after it.
class Draws {
public:
    Draws(quint64 seed, TinySigLip::DType dtype)
        : random_(seed)
        , dtype_(dtype)
    {
    }

    TinySigLip::Tensor tensor(std::vector<qint64> shape, double low, double high)
    {
        qint64 count = 1;
        for (const qint64 dim : shape)
            count *= dim;
        std::uniform_real_distribution<double> uniform(low, high);
        TinySigLip::Tensor made{std::move(shape), {}};
        for (qint64 i = 0; i < count; ++i)
            made.values.push_back(rounded(float(uniform(random_)), dtype_));
        return made;
    }

    void linear(TinySigLip::Tensors& into, const QString& name, qint64 out, qint64 in)
    {
        // The bound shrinks with the number of inputs, so a sum over many inputs stays about as
        // large as one over few: 16 inputs give weights between -0.25 and 0.25.
        const double bound = 1.0 / std::sqrt(double(in));
        into[name + ".weight"] = tensor({out, in}, -bound, bound);
        into[name + ".bias"] = tensor({out}, -0.1, 0.1);
    }

    void norm(TinySigLip::Tensors& into, const QString& name, qint64 width)
    {
        // Scales are drawn around 1 and not fixed at it, so a norm that ignored its weight or bias
        // would give different results.
        into[name + ".weight"] = tensor({width}, 0.8, 1.2);
        into[name + ".bias"] = tensor({width}, -0.1, 0.1);
    }

private:
    std::mt19937_64 random_;
    TinySigLip::DType dtype_;
};

void encoderWeights(Draws& draws, TinySigLip::Tensors& into, const QString& prefix, const TinySigLip::Shape& shape)
{
    // These are the names Reference::blocks asks for, with layers counted from 0. A name changed
    // on one side only makes Reference::values throw.
    for (qint64 i = 0; i < shape.layers; ++i) {
        const QString layer = prefix + QStringLiteral("encoder.layers.%1.").arg(i);
        draws.norm(into, layer + "layer_norm1", shape.width);
        for (const char* projection : {"q_proj", "k_proj", "v_proj", "out_proj"})
            draws.linear(into, layer + "self_attn." + projection, shape.width, shape.width);
        draws.norm(into, layer + "layer_norm2", shape.width);
        draws.linear(into, layer + "mlp.fc1", shape.mlp, shape.width);
        draws.linear(into, layer + "mlp.fc2", shape.width, shape.mlp);
    }
}

// The plain reference, every value a double and every product a loop.
class Reference {
public:
    // Keeps references to both arguments, so the model and the tensors must outlive it.
    Reference(const TinySigLip& model, const TinySigLip::Tensors& tensors)
        : model_(model)
        , tensors_(tensors)
    {
    }

    const std::vector<float>& values(const QString& name) const
    {
        const auto found = tensors_.find(name);
        if (found == tensors_.end())
            throw std::logic_error(("no tensor " + name).toStdString());
        return found->second.values;
    }

    Matrix linear(const Matrix& x, const QString& name) const
    {
        const std::vector<float>& w = values(name + ".weight");
        const std::vector<float>& b = values(name + ".bias");
        // The sizes come from the data: one bias per output, and the weights shared out among the
        // outputs. With 32 weights and 4 biases each output has 8 inputs, and its row of weights
        // starts at o * 8.
        const size_t out = b.size();
        const size_t in = w.size() / out;
        Matrix y(x.size(), std::vector<double>(out));
        for (size_t r = 0; r < x.size(); ++r) {
            for (size_t o = 0; o < out; ++o) {
                double sum = b[o];
                for (size_t i = 0; i < in; ++i)
                    sum += x[r][i] * w[o * in + i];
                y[r][o] = sum;
            }
        }
        return y;
    }

    Matrix norm(const Matrix& x, const QString& name) const
    {
        const std::vector<float>& g = values(name + ".weight");
        const std::vector<float>& b = values(name + ".bias");
        // The same epsilon that the metadata gives as layer_norm_eps; the two must change
        // together. It is added inside the square root, so a row of equal values divides by a
        // small number and not by zero.
        const double eps = 1e-6;
        Matrix y = x;
        for (std::vector<double>& row : y) {
            double mean = 0;
            for (const double value : row)
                mean += value;
            mean /= double(row.size());
            double variance = 0;
            for (const double value : row)
                variance += (value - mean) * (value - mean);
            // Divides by the full count, not by one less: the row {1, 3} has mean 2 and variance
            // 1, so it becomes about -1 and 1 before the scale and bias.
            variance /= double(row.size());
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = (row[i] - mean) / std::sqrt(variance + eps) * g[i] + b[i];
        }
        return y;
    }

    // Every head's softmax(q kᵀ / √d) v, heads side by side.
    Matrix attention(const Matrix& q, const Matrix& k, const Matrix& v) const
    {
        // There must be at least one query row, and the head count must divide the width, since
        // head h owns the columns from h * dim up to (h + 1) * dim. k and v need the same number
        // of rows. No mask is applied: each query looks at all the keys, in text as well.
        const size_t width = q[0].size();
        const size_t heads = size_t(model_.shape.heads);
        const size_t dim = width / heads;
        Matrix ctx(q.size(), std::vector<double>(width));
        for (size_t h = 0; h < heads; ++h) {
            for (size_t i = 0; i < q.size(); ++i) {
                std::vector<double> scores(k.size());
                // The largest score is subtracted before the exponential, so no exponent is above
                // 0 and none overflows. The shift cancels in the division by the total: scores
                // 1000 and 999 become 1 and 0.37, and the weights 0.73 and 0.27.
                double most = -INFINITY;
                for (size_t j = 0; j < k.size(); ++j) {
                    double dot = 0;
                    for (size_t d = 0; d < dim; ++d)
                        dot += q[i][h * dim + d] * k[j][h * dim + d];
                    scores[j] = dot / std::sqrt(double(dim));
                    most = std::max(most, scores[j]);
                }
                double total = 0;
                for (double& score : scores)
                    total += (score = std::exp(score - most));
                for (size_t j = 0; j < k.size(); ++j) {
                    for (size_t d = 0; d < dim; ++d)
                        ctx[i][h * dim + d] += scores[j] / total * v[j][h * dim + d];
                }
            }
        }
        return ctx;
    }

    Matrix mlp(const Matrix& x, const QString& name) const
    {
        // The activation between the two layers is the tanh approximation of GELU, which differs
        // slightly from the exact form: an input of 1 gives about 0.841. The name passed in must
        // end with its dot, unlike the names given to linear and norm, which add their own.
        Matrix hidden = linear(x, name + "fc1");
        for (std::vector<double>& row : hidden) {
            for (double& value : row)
                value = 0.5 * value * (1 + std::tanh(std::sqrt(2 / M_PI) * (value + 0.044715 * value * value * value)));
        }
        return linear(hidden, name + "fc2");
    }

    static void add(Matrix& x, const Matrix& update)
    {
        for (size_t r = 0; r < x.size(); ++r) {
            for (size_t i = 0; i < x[r].size(); ++i)
                x[r][i] += update[r][i];
        }
    }

    Matrix blocks(Matrix x, const QString& prefix) const
    {
        // Each layer normalises its input first and adds the result to the unnormalised x. The
        // second norm reads x after the attention has been added, so the two additions can't be
        // swapped or merged. x is a copy, so the caller's matrix stays as it was.
        for (qint64 l = 0; l < model_.shape.layers; ++l) {
            const QString layer = prefix + QStringLiteral("encoder.layers.%1.").arg(l);
            const Matrix normed = norm(x, layer + "layer_norm1");
            const Matrix ctx = attention(linear(normed, layer + "self_attn.q_proj"),
                                         linear(normed, layer + "self_attn.k_proj"),
                                         linear(normed, layer + "self_attn.v_proj"));
            add(x, linear(ctx, layer + "self_attn.out_proj"));
            add(x, mlp(norm(x, layer + "layer_norm2"), layer + "mlp."));
        }
        return x;
    }

private:
    const TinySigLip& model_;
    const TinySigLip::Tensors& tensors_;
};

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

} // namespace

TinySigLip::TinySigLip()
    : TinySigLip(Shape{})
{
}

TinySigLip::TinySigLip(Shape s, DType d, quint64 seed)
    : shape(std::move(s))
    , dtype(d)
{
    Draws draws(seed, dtype);
    // An image is cut into whole patches, and each is one token: a side of 32 with patches of 8
    // gives 4 × 4 = 16 tokens, each from 3 × 8 × 8 = 192 values.
    const qint64 tokens = (shape.imageSize / shape.patch) * (shape.imageSize / shape.patch);
    const qint64 patchValues = 3 * shape.patch * shape.patch;
    const double patchBound = 1.0 / std::sqrt(double(patchValues));
    vision["vision_model.embeddings.patch_embedding.weight"] =
        draws.tensor({shape.width, 3, shape.patch, shape.patch}, -patchBound, patchBound);
    vision["vision_model.embeddings.patch_embedding.bias"] = draws.tensor({shape.width}, -0.1, 0.1);
    vision["vision_model.embeddings.position_embedding.weight"] = draws.tensor({tokens, shape.width}, -0.5, 0.5);
    encoderWeights(draws, vision, "vision_model.", shape);
    draws.norm(vision, "vision_model.post_layernorm", shape.width);
    vision["vision_model.head.probe"] = draws.tensor({1, 1, shape.width}, -1, 1);
    const double bound = 1.0 / std::sqrt(double(shape.width));
    // The query, key and value matrices stacked in that order, each width rows high. Each output
    // still sums over width inputs, so the bound comes from width and not from the stacked height.
    vision["vision_model.head.attention.in_proj_weight"] = draws.tensor({3 * shape.width, shape.width}, -bound, bound);
    vision["vision_model.head.attention.in_proj_bias"] = draws.tensor({3 * shape.width}, -0.1, 0.1);
    draws.linear(vision, "vision_model.head.attention.out_proj", shape.width, shape.width);
    draws.norm(vision, "vision_model.head.layernorm", shape.width);
    draws.linear(vision, "vision_model.head.mlp.fc1", shape.mlp, shape.width);
    draws.linear(vision, "vision_model.head.mlp.fc2", shape.width, shape.mlp);
    draws.linear(vision, "vision_model.head.projection", shape.embedding, shape.width);
    // The safetensors format takes only strings as metadata, hence the conversions. The head count
    // has to be given here because no tensor's shape shows it: the projections are width × width
    // for any number of heads.
    visionMetadata = {{"num_attention_heads", QString::number(shape.heads)},
                      {"num_hidden_layers", QString::number(shape.layers)},
                      {"layer_norm_eps", "1e-06"},
                      {"patch_size", QString::number(shape.patch)},
                      {"image_size", QString::number(shape.imageSize)}};

    // Letters and the space marker, then merges spelling a few words, then
    // digits until there are 60 pieces.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        pieces.append(QString(QChar(letter)));
    pieces.append(QStringLiteral("▁"));
    // Each word grows by one letter per merge, so red needs r + e and then re + d. A prefix
    // already made is not added twice: cat reuses the ca of car and adds only ca + t. The words
    // give 26 merges, which with 26 letters and the marker makes 53 pieces, so the digits 0 to 6
    // fill up the 60.
    for (const QString word : {"red", "car", "blue", "sky", "cat", "dog", "tree", "sun", "boat", "sea", "green"}) {
        QString piece = word.left(1);
        for (qsizetype i = 1; i < word.size(); ++i) {
            const QString next = piece + word[i];
            if (!pieces.contains(next)) {
                merges.append({piece, QString(word[i])});
                pieces.append(next);
            }
            // Moves on even when the piece was there already, or the next merge would start from
            // too short a prefix.
            piece = next;
        }
    }
    for (char digit = '0'; pieces.size() < 60; ++digit)
        pieces.append(QString(QChar(digit)));
    // One row for each id that tokenizerJson hands out: 3 special tokens, 256 bytes and the
    // pieces, 319 in all. The two must agree, since an id is used directly as a row number.
    const qint64 vocabulary = 3 + 256 + pieces.size();
    text["text_model.embeddings.token_embedding.weight"] = draws.tensor({vocabulary, shape.width}, -0.5, 0.5);
    text["text_model.embeddings.position_embedding.weight"] = draws.tensor({shape.context, shape.width}, -0.5, 0.5);
    encoderWeights(draws, text, "text_model.", shape);
    draws.norm(text, "text_model.final_layer_norm", shape.width);
    draws.linear(text, "text_model.head", shape.embedding, shape.width);
    textMetadata = {{"num_attention_heads", QString::number(shape.heads)},
                    {"num_hidden_layers", QString::number(shape.layers)},
                    {"layer_norm_eps", "1e-06"},
                    {"token_type", shape.tokenType}};
}

// Writes the header's length as 8 little-endian bytes, then the JSON header, then the values of
// all tensors end to end. No padding is added, so the values may start at any offset in the file.
QByteArray TinySigLip::safetensors(const Tensors& tensors, const Metadata& metadata, DType dtype)
{
    QJsonObject header;
    QJsonObject table;
    for (const auto& [key, value] : metadata)
        table[key] = value;
    if (!table.isEmpty())
        header["__metadata__"] = table;
    QByteArray data;
    for (const auto& [name, tensor] : tensors) {
        // Offsets count from the start of the data, not of the file, and the end is exclusive. A
        // first tensor of shape 2 × 3 in F32 gets 0 and 24, and the next one begins at 24.
        const qint64 begin = data.size();
        for (const float value : tensor.values) {
            if (dtype == DType::F32) {
                char bytes[4];
                qToLittleEndian(value, bytes);
                data.append(bytes, 4);
            } else {
                quint16 bits;
                if (dtype == DType::F16) {
                    const qfloat16 half(value);
                    std::memcpy(&bits, &half, 2);
                } else {
                    quint32 full;
                    std::memcpy(&full, &value, 4);
                    // Keeps the top half without rounding, just as rounded() does; rounding to
                    // nearest here could differ from it for values that were not rounded before.
                    bits = quint16(full >> 16);
                }
                char bytes[2];
                qToLittleEndian(bits, bytes);
                data.append(bytes, 2);
            }
        }
        QJsonArray shape;
        for (const qint64 dim : tensor.shape)
            shape.append(dim);
        header[name] = QJsonObject{
            {"dtype", dtype == DType::F32 ? "F32" : dtype == DType::F16 ? "F16" : "BF16"},
            {"shape", shape},
            {"data_offsets", QJsonArray{begin, qint64(data.size())}},
        };
    }
    const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
    char length[8];
    qToLittleEndian(quint64(json.size()), length);
    return QByteArray(length, 8) + json + data;
}

QByteArray TinySigLip::tokenizerJson() const
{
    // Ids 0 to 2 are the special tokens, 3 to 258 the single bytes and 259 onwards the pieces in
    // list order. Byte 10 is spelled <0x0A>, with two capital digits, and has id 13.
    QJsonObject vocab{{"<pad>", 0}, {"<eos>", 1}, {"<unk>", 2}};
    for (int byte = 0; byte < 256; ++byte)
        vocab["<0x" + QString::number(byte, 16).toUpper().rightJustified(2, QChar(u'0')) + ">"] = 3 + byte;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        vocab[pieces[i]] = int(259 + i);
    QJsonArray mergeList;
    for (const auto& [a, b] : merges)
        mergeList.append(QJsonArray{a, b});
    const QJsonObject model{{"type", "BPE"}, {"vocab", vocab}, {"merges", mergeList}, {"byte_fallback", true}};
    return QJsonDocument(QJsonObject{{"model", model}}).toJson();
}

namespace {

// The files, installed.json (their digests) and the folder they go into.
void installFiles(const SemanticModel::Manifest& manifest, const QList<std::pair<QString, QByteArray>>& files)
{
    const QString folder = localPath(SemanticModel::directory(manifest));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("cannot make " + folder).toStdString());
    // Digests are taken from the bytes in memory, and the record of them is written last. If a
    // file can't be written, the throw comes before any record claims that it is installed.
    QMap<QString, QString> digests;
    for (const auto& [name, bytes] : files) {
        writeFile(folder + "/" + name, bytes);
        digests.insert(name, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
    writeFile(folder + "/" + SemanticModel::kInstalledFileName,
              QJsonDocument(SemanticModel::installedRecord(manifest, digests)).toJson());
}

} // namespace

void TinySigLip::install(const SemanticModel::Manifest& manifest) const
{
    installFiles(manifest, {{QStringLiteral("ImageEncoder.safetensors"), imageFile()},
                            {QStringLiteral("TextEncoder.safetensors"), textFile()},
                            {QStringLiteral("tokenizer.json"), tokenizerJson()}});
}

void TinySigLip::installHub(const SemanticModel::Manifest& manifest) const
{
    // Here both encoders share a single file, which takes the name the manifest gives its image
    // encoder.
    installFiles(manifest, {{manifest.imageEncoder.name, hubFile()}, {QStringLiteral("tokenizer.json"), tokenizerJson()}});
}

TinySigLip::Tensors TinySigLip::hubTensors() const
{
    Tensors both = vision;
    // The names can't collide, as one set starts with vision_model. and the other with
    // text_model., so insert drops nothing.
    both.insert(text.begin(), text.end());
    // Stored as a logarithm, so its exponential is 10. Neither reference method reads the scale or
    // the bias: they return embeddings, not match scores.
    both["logit_scale"] = {{1}, {std::log(10.0f)}};
    both["logit_bias"] = {{1}, {-10.0f}};
    return both;
}

qint32 TinySigLip::pieceId(const QString& piece) const
{
    // red is at index 28, after 26 letters, the marker and re, so its id is 287. The piece must be
    // in the list: for a missing one indexOf gives -1, and the result is 258, the id of a byte.
    return qint32(259 + pieces.indexOf(piece));
}

// Returns the embedding as projected, not scaled to unit length. The picture is not resized:
// pixels are read from its top left corner, so it should already measure imageSize on each side.
std::vector<double> TinySigLip::referenceImage(const QImage& picture) const
{
    const Reference reference(*this, vision);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const qint64 side = shape.imageSize / shape.patch;
    const qint64 p = shape.patch;
    const std::vector<float>& kernel = reference.values("vision_model.embeddings.patch_embedding.weight");
    const std::vector<float>& kernelBias = reference.values("vision_model.embeddings.patch_embedding.bias");
    const std::vector<float>& positions = reference.values("vision_model.embeddings.position_embedding.weight");
    // The patch embedding as the convolution it is: a p × p kernel with
    // stride p over the three planes.
    Matrix x(size_t(side * side), std::vector<double>(size_t(shape.width)));
    for (qint64 py = 0; py < side; ++py) {
        for (qint64 px = 0; px < side; ++px) {
            // Patches are numbered row by row, the order of the position table: with 4 patches to
            // a side, row 1 and column 2 give token 6.
            const size_t token = size_t(py * side + px);
            for (qint64 o = 0; o < shape.width; ++o) {
                double sum = kernelBias[size_t(o)];
                for (qint64 c = 0; c < 3; ++c) {
                    for (qint64 ky = 0; ky < p; ++ky) {
                        for (qint64 kx = 0; kx < p; ++kx) {
                            const QRgb pixel = rgb.pixel(int(px * p + kx), int(py * p + ky));
                            const int channel = c == 0 ? qRed(pixel) : c == 1 ? qGreen(pixel) : qBlue(pixel);
                            // Maps a channel from 0..255 to -1..1. The kernel is stored by output,
                            // plane, row and column, so with p = 4, output 1, plane 2, row 3 and
                            // column 1 are at ((1 * 3 + 2) * 4 + 3) * 4 + 1 = 93.
                            sum += (channel / 127.5 - 1) * kernel[size_t(((o * 3 + c) * p + ky) * p + kx)];
                        }
                    }
                }
                x[token][size_t(o)] = sum + positions[token * size_t(shape.width) + size_t(o)];
            }
        }
    }
    x = reference.norm(reference.blocks(x, "vision_model."), "vision_model.post_layernorm");

    // The probe's attention over the tokens, its three projections cut from
    // the one stacked matrix.
    const size_t w = size_t(shape.width);
    const std::vector<float>& inWeight = reference.values("vision_model.head.attention.in_proj_weight");
    const std::vector<float>& inBias = reference.values("vision_model.head.attention.in_proj_bias");
    // part picks the slice of the stack: 0 for queries, 1 for keys, 2 for values. With a width of
    // 16, output 3 of the values is row 35.
    const auto project = [&](const Matrix& in, size_t part) {
        Matrix out(in.size(), std::vector<double>(w));
        for (size_t r = 0; r < in.size(); ++r) {
            for (size_t o = 0; o < w; ++o) {
                double sum = inBias[part * w + o];
                for (size_t i = 0; i < w; ++i)
                    sum += in[r][i] * inWeight[(part * w + o) * w + i];
                out[r][o] = sum;
            }
        }
        return out;
    };
    const std::vector<float>& probeValues = reference.values("vision_model.head.probe");
    // The braces make a matrix of one row. With a single query the attention returns a single row,
    // which is how all the tokens are pooled into one vector.
    const Matrix probe{std::vector<double>(probeValues.begin(), probeValues.end())};
    Matrix pooled = reference.linear(reference.attention(project(probe, 0), project(x, 1), project(x, 2)),
                                     "vision_model.head.attention.out_proj");
    // pooled is normalised only for the mlp; the addition goes to the unnormalised row, as in the
    // encoder layers.
    Reference::add(pooled, reference.mlp(reference.norm(pooled, "vision_model.head.layernorm"), "vision_model.head.mlp."));
    return reference.linear(pooled, "vision_model.head.projection")[0];
}

// ids must not be empty, must stay below the vocabulary size and may be no longer than the
// context, since each one reads a row of the token table and a row of the position table.
std::vector<double> TinySigLip::referenceText(const std::vector<qint32>& ids) const
{
    const Reference reference(*this, text);
    const std::vector<float>& table = reference.values("text_model.embeddings.token_embedding.weight");
    const std::vector<float>& positions = reference.values("text_model.embeddings.position_embedding.weight");
    const size_t w = size_t(shape.width);
    Matrix x(ids.size(), std::vector<double>(w));
    for (size_t t = 0; t < ids.size(); ++t) {
        for (size_t i = 0; i < w; ++i)
            x[t][i] = double(table[size_t(ids[t]) * w + i]) + positions[t * w + i];
    }
    x = reference.norm(reference.blocks(x, "text_model."), "text_model.final_layer_norm");
    // The row of the last id stands for the whole text, whatever that id is, so any padding the
    // caller adds at the end changes the result.
    return reference.linear({x.back()}, "text_model.head")[0];
}

} // namespace tarnwick::test
