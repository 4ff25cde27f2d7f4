/*
 * Loads one tower of an image-text transformer from a safetensors file and turns a picture or a
 * row of token ids into an embedding vector. While the constructor runs, Weights copies tensors
 * out by name, counts them and at the end compares the count with the file's contents. The result
 * fills either vision_ or text_, and the one that is set decides the declared input, the output
 * name and the path predict takes. The arithmetic goes through pass_; the code here prepares the
 * rows, adds the positions and orders the steps. file_ outlives loading because token rows are
 * read from it at each prediction.
 */
#include "search/semantic/SigLipForward.h"

#include "search/semantic/SafeTensors.h"
#include "search/semantic/SemanticModel.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using SigLipPass::Linear;
using SigLipPass::Norm;

// Far above the real towers (576 patches, 64 positions, 27 layers), yet low
// enough that no declared size makes the attention's square of the token
// count an unbounded allocation.
constexpr qint64 kMaxTokens = 4096;
// Bounds both sources of the layer count: the metadata may say at most 256, and a tensor name may
// carry an index of at most 255, which again makes 256 layers.
constexpr qint64 kMaxLayers = 256;
// Limits the patch side as well as the picture side, so 3 · patch · patch stays at or below
// 3,145,728.
constexpr qint64 kMaxImageSize = 1024;

// The input and output names are shared by inputs(), outputs() and predict(), so a caller that
// follows the declaration uses the very key that predict looks up.
const QString kPictureInput = u"pixel_values"_s;
const QString kPictureOutput = u"image_embeds"_s;
const QString kTokenInput = u"input_ids"_s;
const QString kTextOutput = u"text_embeds"_s;
const QString kVisionPrefix = u"vision_model."_s;
const QString kTextPrefix = u"text_model."_s;
const QString kLayersPrefix = u"encoder.layers."_s;
const QString kPositions = u"embeddings.position_embedding.weight"_s;
// The published files' value, which they do not record.
constexpr float kPublishedEps = 1e-6f;

// The weights of one tower, taken by name below its prefix; each name taken
// is counted, so a file with tensors the tower does not use is refused.
class Weights {
public:
    // Keeps references to both arguments, so an instance must not outlive them; the constructor of
    // SigLipForward uses one as a local. other_ is the opposite tower's prefix and serves only to
    // recognise a file of both towers in finish().
    Weights(const SafeTensors& file, const EmbeddingBackend::Tower& tower)
        : file_(file)
        , tower_(tower)
        , prefix_(tower.role == EmbeddingBackend::Tower::Role::image ? kVisionPrefix : kTextPrefix)
        , other_(tower.role == EmbeddingBackend::Tower::Role::image ? kTextPrefix : kVisionPrefix)
    {
    }

    // The file records the tower's figures (then every one is required);
    // the hub's files record none, at most the saver's "format".
    bool described() const
    {
        static const QStringList figures{u"num_attention_heads"_s, u"layer_norm_eps"_s, u"num_hidden_layers"_s,
                                         u"patch_size"_s,          u"image_size"_s,     u"token_type"_s};
        // One key is enough. A file that records just "patch_size" counts as described, and its
        // missing head count is then refused by number() rather than taken from the catalogue.
        return std::ranges::any_of(figures, [&](const QString& key) { return file_.metadata().contains(key); });
    }

    const SafeTensors& file() const { return file_; }

    // Asks by catching the failure that a lookup of an absent tensor raises. It does not count the
    // tensor, so whoever finds one here must still take it, or finish() refuses the file.
    bool has(const QString& name) const
    {
        try {
            file_.tensor(prefix_ + name);
            return true;
        } catch (const SemanticModel::Failure&) {
            return false;
        }
    }

    // The size of dimension `index` of a tensor of `rank` dimensions.
    qint64 dim(const QString& name, size_t rank, size_t index) const
    {
        // Looking at a shape leaves taken_ alone, so a dimension may be asked for as often as
        // needed before the tensor is taken.
        const SafeTensors::Tensor& found = file_.tensor(prefix_ + name);
        if (found.shape.size() != rank)
            file_.refuse(u"the tensor %1 has %2 dimensions, not %3"_s.arg(prefix_ + name).arg(found.shape.size()).arg(rank));
        // With zero and negative sizes refused here, callers can divide by the result and use it
        // as a buffer size without a check of their own.
        if (found.shape[index] < 1)
            file_.refuse(u"the tensor %1 is empty"_s.arg(prefix_ + name));
        return found.shape[index];
    }

    std::vector<float> take(const QString& name, std::initializer_list<qint64> shape)
    {
        // Counts calls, not distinct names: taking the same tensor twice would hide one unused
        // tensor from finish(), or make a correct file fail. Take each tensor exactly once.
        ++taken_;
        return file_.floats(prefix_ + name, std::span(shape.begin(), shape.size()));
    }

    // A tensor read later a row at a time: counted, not widened.
    void keep() { ++taken_; }

    // The weight is stored out × in, one row for each output, which is the layout the kernels map
    // it with. It counts as two tensors.
    Linear linear(const QString& name, qint64 out, qint64 in)
    {
        return Linear{out, in, take(name + u".weight"_s, {out, in}), take(name + u".bias"_s, {out})};
    }

    Norm norm(const QString& name, qint64 width)
    {
        return Norm{take(name + u".weight"_s, {width}), take(name + u".bias"_s, {width})};
    }

    // The transformer blocks under "encoder.layers.i.".
    SigLipPass::Encoder encoder(qint64 width)
    {
        SigLipPass::Encoder encoder;
        encoder.width = width;
        // Both sources give a count of at least 1 and at most the width, so the remainder below
        // never divides by zero. A width of 768 with 12 heads leaves 64 columns for each head.
        encoder.heads = described() ? number(u"num_attention_heads"_s, 1, width) : catalogueHeads(width);
        if (width % encoder.heads != 0)
            file_.refuse(u"the width %1 does not divide into %2 heads"_s.arg(width).arg(encoder.heads));
        encoder.eps = kPublishedEps;
        if (described()) {
            const double eps = file_.metadata().value(u"layer_norm_eps"_s).toDouble();
            // Written as a negated range so that NaN is refused too. A missing or unreadable value
            // converts to 0 and fails the same test.
            if (!(eps > 0 && eps < 1))
                file_.refuse(u"the metadata layer_norm_eps is no small positive number"_s);
            encoder.eps = float(eps);
        }
        // A layer missing below the highest one is refused as the first of
        // its tensors is taken.
        const qint64 layers = described() ? number(u"num_hidden_layers"_s, 1, kMaxLayers) : highestLayer() + 1;
        // The first block sets the inner width for every block: a later layer with another size
        // does not match the shape asked of it. Without a layer 0 the lookup itself fails.
        const qint64 hidden = dim(u"encoder.layers.0.mlp.fc1.weight"_s, 2, 0);
        // Each round takes 16 tensors: two for each of the two norms and two for each of the six
        // linear layers. If the metadata names fewer layers than the file holds, the surplus stays
        // untaken and finish() refuses it.
        for (qint64 i = 0; i < layers; ++i) {
            const QString layer = u"encoder.layers.%1."_s.arg(i);
            SigLipPass::Block block;
            block.norm1 = norm(layer + u"layer_norm1"_s, width);
            block.q = linear(layer + u"self_attn.q_proj"_s, width, width);
            block.k = linear(layer + u"self_attn.k_proj"_s, width, width);
            block.v = linear(layer + u"self_attn.v_proj"_s, width, width);
            block.o = linear(layer + u"self_attn.out_proj"_s, width, width);
            block.norm2 = norm(layer + u"layer_norm2"_s, width);
            block.fc1 = linear(layer + u"mlp.fc1"_s, hidden, width);
            block.fc2 = linear(layer + u"mlp.fc2"_s, width, hidden);
            encoder.blocks.push_back(std::move(block));
        }
        return encoder;
    }

    // A whole number from the metadata, within [low, high].
    qint64 number(const QString& key, qint64 low, qint64 high) const
    {
        // An absent key gives an empty string, which does not parse, so missing, malformed and
        // out-of-range values share one refusal.
        bool ok = false;
        const qint64 value = file_.metadata().value(key).toLongLong(&ok);
        if (!ok || value < low || value > high)
            file_.refuse(u"the metadata %1 is missing or out of range"_s.arg(key));
        return value;
    }

    // Every tensor of the file was taken; of a file of both towers, every
    // one of this tower's (the other's are its own load's). The shared scale
    // and bias are the manifest's, so they are never taken.
    void finish() const
    {
        const QList<QString> names = file_.names();
        // The other tower's position table marks a file of both towers. Without it every tensor
        // counts, whatever its prefix, so a stray tensor in a file of one tower is refused.
        const bool both = names.contains(other_ + kPositions);
        qsizetype held = 0;
        for (const QString& name : names) {
            if ((!both || name.startsWith(prefix_)) && name != u"logit_scale"_s && name != u"logit_bias"_s)
                ++held;
        }
        if (taken_ != held)
            file_.refuse(u"the file holds %1 tensors, the model uses %2"_s.arg(held).arg(taken_));
    }

private:
    // The catalogue's head count, for a file that records none.
    qint64 catalogueHeads(qint64 width) const
    {
        // The optional is dereferenced right after this check, which relies on refuse() not
        // returning.
        if (!tower_.heads)
            file_.refuse(u"the file records no attention head count and the model “%1” is not in the catalogue"_s.arg(
                tower_.model));
        if (*tower_.heads < 1 || *tower_.heads > width)
            file_.refuse(u"the width %1 does not divide into %2 heads"_s.arg(width).arg(*tower_.heads));
        return *tower_.heads;
    }

    // The highest N of the tower's "encoder.layers.N." tensors.
    qint64 highestLayer() const
    {
        const QString layers = prefix_ + kLayersPrefix;
        qint64 highest = -1;
        for (const QString& name : file_.names()) {
            if (!name.startsWith(layers))
                continue;
            const QStringView rest = QStringView(name).sliced(layers.size());
            bool ok = false;
            // For "encoder.layers.11.mlp.fc1.weight" the rest starts at "11." and gives 11. A name
            // with no further dot yields an empty text, which does not parse and is refused rather
            // than skipped.
            const qint64 index = rest.first(std::max<qsizetype>(rest.indexOf(u'.'), 0)).toLongLong(&ok);
            if (!ok || index < 0 || index >= kMaxLayers)
                file_.refuse(u"the tensor %1 is no layer of at most %2"_s.arg(name).arg(kMaxLayers));
            highest = std::max(highest, index);
        }
        // Still -1 when no name matched; returning it would make a tower of zero layers.
        if (highest < 0)
            file_.refuse(u"the file holds no layers under %1"_s.arg(layers));
        return highest;
    }

    const SafeTensors& file_;
    const EmbeddingBackend::Tower& tower_;
    QString prefix_;
    QString other_;
    qsizetype taken_ = 0;
};

// Matches the metadata's spelling exactly, case included; an unknown or absent name gives nullopt,
// which the constructor turns into a refusal.
std::optional<EmbeddingBackend::ElementType> elementType(const QString& name)
{
    using Type = EmbeddingBackend::ElementType;
    static const std::map<QString, Type> types{{u"int32"_s, Type::int32},
                                               {u"int64"_s, Type::int64},
                                               {u"float16"_s, Type::float16},
                                               {u"float32"_s, Type::float32},
                                               {u"float64"_s, Type::float64}};
    const auto found = types.find(name);
    if (found == types.end())
        return std::nullopt;
    return found->second;
}

} // namespace

// What the picture tower needs besides the shared encoder_ and finalNorm_. The constructor keeps
// imageSize = side · patch and tokens = side · side, and embedPicture sizes its buffers by that.
struct SigLipForward::Vision {
    qint64 imageSize = 0;
    qint64 patch = 0;
    Linear patchEmbedding;  // width × (3 · patch · patch)
    std::vector<float> positions;  // tokens × width
    SigLipPass::Pooling pooling;
    // Empty when the file has no projection; the embedding is then the pooled row, as wide as the
    // tower.
    std::optional<Linear> projection;
};

// What the text tower needs besides the shared encoder_ and finalNorm_. The token table is absent
// on purpose: only its row count is held, as the bound for ids, and rows come from the file.
struct SigLipForward::Text {
    EmbeddingBackend::ElementType tokenType = EmbeddingBackend::ElementType::int32;
    qint64 vocabulary = 0;
    std::vector<float> positions;  // positions × width
    Linear head;
};

// Keeps a reference to the kernels, so they must outlive this object; those from
// SigLipPass::kernels() are statics. The tower is needed only during construction.
SigLipForward::SigLipForward(const QUrl& url, const Tower& tower, const SigLipPass::Kernels& pass)
    : pass_(pass)
    , file_(std::make_shared<SafeTensors>(url))
{
    const SafeTensors& file = *file_;
    const bool vision = tower.role == Tower::Role::image;
    Weights weights(file, tower);
    // The position table stands for the presence of the whole tower, which gives a clear message
    // before a lookup of some single tensor fails.
    if (!weights.has(kPositions))
        file.refuse(vision ? u"the file holds no picture tower"_s : u"the file holds no text tower"_s);
    const qint64 tokens = weights.dim(kPositions, 2, 0);
    const qint64 width = weights.dim(kPositions, 2, 1);
    if (tokens > kMaxTokens)
        file.refuse(u"the model has %1 positions"_s.arg(tokens));
    if (vision) {
        auto v = std::make_unique<Vision>();
        if (weights.described()) {
            v->patch = weights.number(u"patch_size"_s, 1, kMaxImageSize);
            v->imageSize = weights.number(u"image_size"_s, 1, kMaxImageSize);
        } else {
            // The convolution's kernel is the patch; the positions are the
            // patches of a square picture.
            const QString kernel = u"embeddings.patch_embedding.weight"_s;
            v->patch = weights.dim(kernel, 4, 2);
            if (weights.dim(kernel, 4, 3) != v->patch || v->patch > kMaxImageSize)
                file.refuse(u"the patch embedding is no square of at most %1"_s.arg(kMaxImageSize));
            // Rounding only proposes a side; the check below proves it. 576 positions give 24, and
            // with patches of 16 a picture of 384. 577 also give 24, but 24 · 24 is not 577, so
            // the file is refused.
            const auto side = qint64(std::lround(std::sqrt(double(tokens))));
            v->imageSize = side * v->patch;
            if (v->imageSize > kMaxImageSize)
                file.refuse(u"the picture of %1 is larger than %2"_s.arg(v->imageSize).arg(kMaxImageSize));
        }
        const qint64 side = v->imageSize / v->patch;
        // The remainder test is needed as well: a recorded size of 390 with patches of 16 also
        // divides down to 24, yet leaves 6 pixels uncovered.
        if (v->imageSize % v->patch != 0 || side * side != tokens)
            file.refuse(u"%1 positions do not tile a picture of %2 in patches of %3"_s.arg(tokens).arg(v->imageSize).arg(
                v->patch));
        const qint64 patchValues = 3 * v->patch * v->patch;
        // The four-dimensional kernel is used as a flat matrix, one row of 3 · patch · patch
        // values for each output. Since patches do not overlap, the convolution becomes a plain
        // product with unfolded patches.
        v->patchEmbedding = Linear{width, patchValues,
                                   weights.take(u"embeddings.patch_embedding.weight"_s, {width, 3, v->patch, v->patch}),
                                   weights.take(u"embeddings.patch_embedding.bias"_s, {width})};
        v->positions = weights.take(kPositions, {tokens, width});
        encoder_ = weights.encoder(width);
        finalNorm_ = weights.norm(u"post_layernorm"_s, width);
        v->pooling.probe = weights.take(u"head.probe"_s, {1, 1, width});
        const std::vector<float> inWeight = weights.take(u"head.attention.in_proj_weight"_s, {3 * width, width});
        const std::vector<float> inBias = weights.take(u"head.attention.in_proj_bias"_s, {3 * width});
        // The pooling attention keeps its three projections in one matrix,
        // queries first, then keys, then values.
        const auto part = [&](qint64 index) {
            // With a width of 4 the matrix is 12 × 4: part 1, the keys, starts at weight 16 and
            // bias 4. The ranges are copied into the Linear, so inWeight and inBias may go when
            // the block ends.
            const auto rows = inWeight.begin() + index * width * width;
            const auto biases = inBias.begin() + index * width;
            return Linear{width, width, {rows, rows + width * width}, {biases, biases + width}};
        };
        v->pooling.q = part(0);
        v->pooling.k = part(1);
        v->pooling.v = part(2);
        v->pooling.o = weights.linear(u"head.attention.out_proj"_s, width, width);
        v->pooling.norm = weights.norm(u"head.layernorm"_s, width);
        const qint64 hidden = weights.dim(u"head.mlp.fc1.weight"_s, 2, 0);
        v->pooling.fc1 = weights.linear(u"head.mlp.fc1"_s, hidden, width);
        v->pooling.fc2 = weights.linear(u"head.mlp.fc2"_s, width, hidden);
        // Must be asked before dim(), which fails on an absent tensor.
        if (weights.has(u"head.projection.weight"_s)) {
            const qint64 embedding = weights.dim(u"head.projection.weight"_s, 2, 0);
            v->projection = weights.linear(u"head.projection"_s, embedding, width);
        }
        vision_ = std::move(v);
    } else {
        auto t = std::make_unique<Text>();
        // The published text tower takes 64-bit ids.
        t->tokenType = ElementType::int64;
        if (weights.described()) {
            const std::optional<ElementType> type = elementType(file.metadata().value(u"token_type"_s));
            if (!type)
                file.refuse(u"the metadata token_type is no element type"_s);
            t->tokenType = *type;
        }
        t->vocabulary = weights.dim(u"embeddings.token_embedding.weight"_s, 2, 0);
        if (weights.dim(u"embeddings.token_embedding.weight"_s, 2, 1) != width)
            file.refuse(u"the token table is not as wide as the positions"_s);
        // Stands in for a take(), since embedTokens reads this table by row; without it the count
        // in finish() would be one short.
        weights.keep();
        t->positions = weights.take(kPositions, {tokens, width});
        encoder_ = weights.encoder(width);
        finalNorm_ = weights.norm(u"final_layer_norm"_s, width);
        const qint64 embedding = weights.dim(u"head.weight"_s, 2, 0);
        t->head = weights.linear(u"head"_s, embedding, width);
        text_ = std::move(t);
    }
    // Has to come last, after every take() and keep(), as it compares their total with the file.
    weights.finish();
}

// Defined here because the unique_ptr members need Vision and Text complete to destroy them, and
// the header only declares the two.
SigLipForward::~SigLipForward() = default;

QList<EmbeddingBackend::Input> SigLipForward::inputs() const
{
    if (vision_)
        return {Input{kPictureInput, Input::Kind::picture, QSize(int(vision_->imageSize), int(vision_->imageSize)), {}}};
    // The number of positions is not stored; it follows from the flat table's length divided by
    // the width. embedTokens derives it the same way.
    const qint64 positions = qint64(text_->positions.size()) / encoder_.width;
    return {Input{kTokenInput, Input::Kind::multiArray, {}, ArrayConstraint{text_->tokenType, {1, positions}}}};
}

QStringList SigLipForward::outputs() const
{
    return {vision_ ? kPictureOutput : kTextOutput};
}

// Looks up the one input of the loaded tower and checks its kind before reading it; other entries
// in `features` are ignored.
EmbeddingBackend::Prediction SigLipForward::predict(const Features& features) const
{
    if (vision_) {
        const auto found = features.find(kPictureInput);
        if (found == features.end() || !std::holds_alternative<QImage>(found->second))
            file_->refuse(u"the prediction was given no picture named %1"_s.arg(kPictureInput));
        return {{kPictureOutput, embedPicture(std::get<QImage>(found->second))}};
    }
    const auto found = features.find(kTokenInput);
    if (found == features.end() || !std::holds_alternative<MultiArray>(found->second))
        file_->refuse(u"the prediction was given no array named %1"_s.arg(kTokenInput));
    return {{kTextOutput, embedTokens(std::get<MultiArray>(found->second))}};
}

std::vector<float> SigLipForward::embedPicture(const QImage& picture) const
{
    const SigLipPass::Kernels& pass = pass_;
    const Vision& v = *vision_;
    // Nothing is scaled or cropped here: the caller must deliver the exact size. A null picture
    // has width 0 and is refused as well.
    if (picture.width() != v.imageSize || picture.height() != v.imageSize)
        file_->refuse(u"the picture is %1 × %2, the model takes %3 × %3"_s.arg(picture.width())
                          .arg(picture.height())
                          .arg(v.imageSize));
    // Fixes the byte order to red, green, blue with three bytes a pixel, which the offsets below
    // depend on.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const qint64 side = v.imageSize / v.patch;
    const qint64 tokens = side * side;
    const qint64 width = encoder_.width;
    // Each patch unfolded as the convolution's weight is laid out: channel,
    // then row, then column.
    std::vector<float> patches(size_t(tokens * v.patchEmbedding.in));
    for (qint64 py = 0; py < side; ++py) {
        for (qint64 px = 0; px < side; ++px) {
            // Patches are numbered row by row from the top left, the order in which the learned
            // positions are added later.
            float* out = patches.data() + (py * side + px) * v.patchEmbedding.in;
            for (qint64 ky = 0; ky < v.patch; ++ky) {
                // Fetched anew for each row, because a QImage may pad its scan lines and the
                // picture cannot be walked as one block.
                const uchar* line = rgb.constScanLine(int(py * v.patch + ky)) + px * v.patch * 3;
                for (qint64 kx = 0; kx < v.patch; ++kx) {
                    // Turns interleaved pixels into channel planes and maps 0 to -1 and 255 to 1.
                    // With patches of 16, channel 1 at row 2, column 3 lands at (1 · 16 + 2) · 16
                    // + 3 = 291.
                    for (qint64 c = 0; c < 3; ++c)
                        out[(c * v.patch + ky) * v.patch + kx] = float(line[kx * 3 + c]) / 127.5f - 1.0f;
                }
            }
        }
    }
    std::vector<float> hidden(size_t(tokens * width));
    pass.linear(v.patchEmbedding, patches.data(), tokens, hidden.data());
    // Both arrays are tokens × width, so one flat loop adds each patch's own position. It must
    // precede encode(), whose attention has no other notion of where a patch lies.
    for (size_t i = 0; i < hidden.size(); ++i)
        hidden[i] += v.positions[i];
    pass.encode(encoder_, hidden.data(), tokens);
    // Every row is normalised, since the pooling attention reads them all.
    pass.norm(finalNorm_, encoder_.eps, hidden.data(), tokens, width);
    std::vector<float> pooled(static_cast<size_t>(width));
    pass.pool(v.pooling, encoder_, hidden.data(), tokens, pooled.data());
    if (!v.projection)
        return pooled;
    std::vector<float> embedding(size_t(v.projection->out));
    pass.linear(*v.projection, pooled.data(), 1, embedding.data());
    return embedding;
}

std::vector<float> SigLipForward::embedTokens(const MultiArray& ids) const
{
    const SigLipPass::Kernels& pass = pass_;
    const Text& t = *text_;
    const qint64 width = encoder_.width;
    const qint64 positions = qint64(t.positions.size()) / width;
    const qint64 given = std::visit([](const auto& elements) { return qint64(elements.size()); }, ids.elements);
    // The encoder gets no mask, so a short row cannot be marked as such: the caller pads to the
    // full length, and the padding takes part in attention.
    if (given != positions)
        file_->refuse(u"the row holds %1 tokens, the model takes %2"_s.arg(given).arg(positions));
    std::vector<float> hidden(size_t(positions * width));
    for (qint64 j = 0; j < positions; ++j) {
        // Whatever the element type, an id is compared as a double, so one test serves integer and
        // floating arrays.
        const double value = std::visit([j](const auto& elements) { return double(elements[size_t(j)]); }, ids.elements);
        // The negated range also catches NaN, and the floor test refuses fractions such as 2.5.
        // Both must pass before the value becomes a row index into the file.
        if (!(value >= 0 && value < double(t.vocabulary)) || value != std::floor(value))
            file_->refuse(u"the token %1 is not in the model's table"_s.arg(value));
        float* row = hidden.data() + j * width;
        // Spells out the full tensor name, as the prefixing done by Weights ends with the
        // constructor. The row is written straight into `hidden`, and the position is then added
        // on top.
        file_->row(u"text_model.embeddings.token_embedding.weight"_s, qint64(value), std::span(row, size_t(width)));
        for (qint64 i = 0; i < width; ++i)
            row[i] += t.positions[size_t(j * width + i)];
    }
    pass.encode(encoder_, hidden.data(), positions);
    // The last position alone represents the text. The norm works on each row by itself, so
    // normalising just this one gives the same values as normalising them all.
    const float* last = hidden.data() + (positions - 1) * width;
    std::vector<float> normed(last, last + width);
    pass.norm(finalNorm_, encoder_.eps, normed.data(), 1, width);
    std::vector<float> embedding(size_t(t.head.out));
    pass.linear(t.head, normed.data(), 1, embedding.data());
    return embedding;
}

} // namespace tarnwick
