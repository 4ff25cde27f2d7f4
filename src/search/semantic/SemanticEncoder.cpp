/*
 * Loads a model's two towers and its tokenizer on demand, turns pictures and phrases into
 * normalized vectors, and drops the loaded parts after a rest. prepareImage() or prepare() has to
 * come first, since the embed methods load nothing and throw when their part is absent. An embed
 * call copies what it needs under lock_, re-arms the release and predicts outside the lock, so a
 * release meanwhile cannot take the model from it. Two process-wide slots let callers share
 * encoders.
 */
#include "search/semantic/SemanticEncoder.h"

#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticModelDigests.h"
#include "search/semantic/SemanticModelFolder.h"
#include "search/semantic/SigLIPTokenizer.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Failure = SemanticModel::Failure;
using ElementType = EmbeddingBackend::ElementType;

// The real tokenizer description is some 35 MB; a file far larger is no
// tokenizer and is not read.
constexpr qint64 kMostTokenizerBytes = 256 * 1024 * 1024;
// No text encoder takes a row anywhere near this long.
constexpr qint64 kMostTokens = 1 << 20;

// The two shared encoders under the process lock.
struct Slots {
    std::mutex lock;
    // Follows the active model: current() replaces it when the manifest differs.
    std::shared_ptr<SemanticEncoder> current;
    // Made only when the active model is not the base model, and kept from then on.
    std::shared_ptr<SemanticEncoder> base;
};

Slots& slots()
{
    static Slots shared;
    return shared;
}

// The picture as the picture input takes it: the whole picture stretched to
// the input's size. A picture that cannot be stretched (a null one) fails in
// the resize.
QImage featureValue(const QImage& image, QSize constraint)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The matrix borrows the picture's bytes, and the const is cast away only because its
    // constructor asks for it; resize() just reads them. The row length is passed along since
    // QImage pads rows to 4 bytes: 5 pixels take 16 bytes, not 15.
    const cv::Mat pixels(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                         size_t(rgb.bytesPerLine()));
    QImage stretched(constraint, QImage::Format_RGB888);
    // This wraps the memory of `stretched`. As it already has the size and type resize() produces,
    // the result is written in place and no new buffer is allocated.
    cv::Mat target(stretched.height(), stretched.width(), CV_8UC3, stretched.bits(), size_t(stretched.bytesPerLine()));
    cv::resize(pixels, target, target.size(), 0, 0, cv::INTER_AREA);
    return stretched;
}

// Converts the ids to the element type the text input declares. They stay one flat run; the shape
// only says how to read it.
template <typename Element>
EmbeddingBackend::MultiArray idRow(const std::vector<qint32>& ids, std::vector<qint64> shape)
{
    std::vector<Element> elements;
    elements.reserve(ids.size());
    for (const qint32 id : ids)
        elements.push_back(Element(id));
    return EmbeddingBackend::MultiArray{std::move(shape), std::move(elements)};
}

// The result points into `inputs`, so callers keep that list in a variable of its own while they
// use it. Null when no input is of the kind.
const EmbeddingBackend::Input* firstInput(const QList<EmbeddingBackend::Input>& inputs,
                                          EmbeddingBackend::Input::Kind kind)
{
    for (const EmbeddingBackend::Input& input : inputs) {
        if (input.kind == kind)
            return &input;
    }
    return nullptr;
}

} // namespace

SemanticEncoder::SemanticEncoder(SemanticModel::Manifest manifest, std::shared_ptr<Clock> clock,
                                 EmbeddingBackend::Loader loader, SemanticModel::OSMajor osMajor)
    : manifest_(std::move(manifest))
    , clock_(std::move(clock))
    , loader_(std::move(loader))
    , osMajor_(std::move(osMajor))
{
}

// scheduleRelease() relies on weak_from_this(), which works only for an object owned by a
// shared_ptr, so encoders are made through here.
std::shared_ptr<SemanticEncoder> SemanticEncoder::create(SemanticModel::Manifest manifest,
                                                         std::shared_ptr<Clock> clock,
                                                         EmbeddingBackend::Loader loader,
                                                         SemanticModel::OSMajor osMajor)
{
    return std::shared_ptr<SemanticEncoder>(
        new SemanticEncoder(std::move(manifest), std::move(clock), std::move(loader), std::move(osMajor)));
}

std::shared_ptr<SemanticEncoder> SemanticEncoder::current()
{
    // The active model reads the disk, which is no work for under the lock.
    const SemanticModel::Manifest active = SemanticModel::active();
    Slots& shared = slots();
    const std::lock_guard guard(shared.lock);
    // Callers that still hold the former encoder keep it alive through their own pointers.
    if (!shared.current || shared.current->manifest() != active)
        shared.current = create(active);
    return shared.current;
}

// Null when the base model cannot run here or is not installed, so callers must check the result.
std::shared_ptr<SemanticEncoder> SemanticEncoder::base(const SemanticModel::OSMajor& osMajor)
{
    std::shared_ptr<SemanticEncoder> encoder = current();
    const SemanticModel::Manifest& model = SemanticModel::base();
    // Sharing the active encoder avoids holding the same weights twice.
    if (encoder->manifest() == model)
        return encoder;
    // Checked before the lock is taken, so that other callers do not wait on it.
    if (!SemanticModel::runsHere(model, osMajor) || !SemanticModel::isInstalled(model))
        return nullptr;
    Slots& shared = slots();
    const std::lock_guard guard(shared.lock);
    if (!shared.base)
        shared.base = create(model);
    return shared.base;
}

// Empties the shared encoders of this model but leaves them in their slots, so a later prepare()
// can load them again. The matches are collected under the process lock and released after it,
// which keeps the two locks from being held together.
void SemanticEncoder::release(const SemanticModel::Manifest& manifest)
{
    std::vector<std::shared_ptr<SemanticEncoder>> matching;
    {
        Slots& shared = slots();
        const std::lock_guard guard(shared.lock);
        // Both slots can match, for instance when the base encoder was made before the base model
        // became the active one.
        for (const std::shared_ptr<SemanticEncoder>& encoder : {shared.current, shared.base}) {
            if (encoder && encoder->manifest() == manifest)
                matching.push_back(encoder);
        }
    }
    for (const std::shared_ptr<SemanticEncoder>& encoder : matching)
        encoder->releaseModels();
}

// The system is asked first, so one that is too old gets unsupportedOS even when the files are
// absent too.
void SemanticEncoder::checkRunsAndInstalled() const
{
    if (!SemanticModel::runsHere(manifest_, osMajor_))
        throw Failure::unsupportedOS(manifest_.minimumOS);
    if (!SemanticModel::isInstalled(manifest_))
        throw Failure::notInstalled();
}

QUrl SemanticEncoder::modelFile(const QString& stem) const
{
    const std::optional<QUrl> found = SemanticModel::modelURL(manifest_, stem);
    if (!found)
        throw Failure::notInstalled();
    return *found;
}

EmbeddingBackend::Tower SemanticEncoder::tower(Tower::Role role) const
{
    // The head count is none for a model outside the catalogue and reaches the loader as such.
    return Tower{role, manifest_.id, SemanticModel::attentionHeads(manifest_.id)};
}

// Loads the image tower alone, for callers that embed only pictures. The lock is not held during
// the load, so others can go on meanwhile. Unlike in prepare(), a failure is thrown but not kept
// for loadError().
void SemanticEncoder::prepareImage()
{
    {
        const std::lock_guard guard(lock_);
        if (image_)
            return;
    }
    checkRunsAndInstalled();
    const QUrl imageFile = modelFile(u"ImageEncoder"_s);
    SemanticModel::checkFiles(manifest_, {imageFile});
    const std::shared_ptr<const EmbeddingBackend> image = loader_(imageFile, tower(Tower::Role::image));
    const QList<EmbeddingBackend::Input> inputs = image->inputs();
    const EmbeddingBackend::Input* input = firstInput(inputs, EmbeddingBackend::Input::Kind::picture);
    const QStringList outputs = image->outputs();
    if (!input || outputs.isEmpty())
        throw Failure::noInput();
    {
        // Of two loads at once the first stored stays; the other is dropped.
        const std::lock_guard guard(lock_);
        if (!image_) {
            image_ = image;
            imageInput_ = input->name;
            imageOutput_ = outputs.first();
            imageConstraint_ = input->pictureSize;
        }
    }
    // scheduleRelease() takes lock_ itself, so it comes after the guard's block has ended.
    scheduleRelease();
}

// Loads all three parts into local variables and stores them together at the end, so a load that
// fails leaves the parts held before as they were.
void SemanticEncoder::prepare()
{
    {
        const std::lock_guard guard(lock_);
        // An image tower left by prepareImage() is not enough; it is then loaded anew with the
        // rest.
        if (image_ && text_ && tokenizer_)
            return;
    }
    checkRunsAndInstalled();
    const QUrl imageFile = modelFile(u"ImageEncoder"_s);
    const QUrl textFile = modelFile(u"TextEncoder"_s);
    const std::optional<QUrl> tokenizerFile = SemanticModel::tokenizerURL(manifest_);
    if (!tokenizerFile)
        throw Failure::notInstalled();
    // Only failures from here on are kept for loadError(); the checks above just throw.
    try {
        // Both towers may be one file, read once.
        QList<QUrl> files{imageFile};
        for (const QUrl& file : {textFile, *tokenizerFile}) {
            if (!files.contains(file))
                files.append(file);
        }
        SemanticModel::checkFiles(manifest_, files);
        const std::shared_ptr<const EmbeddingBackend> image = loader_(imageFile, tower(Tower::Role::image));
        const std::shared_ptr<const EmbeddingBackend> text = loader_(textFile, tower(Tower::Role::text));
        const WholeFile tokenizerBytes = readWholeFile(nativePath(*tokenizerFile), kMostTokenizerBytes);
        if (tokenizerBytes.error != 0)
            throw PosixError(tokenizerBytes.error, localized(u"The tokenizer “%1” couldn't be read: %2."_s)
                                                       .arg(tokenizerFile->fileName(), errorReason(tokenizerBytes.error)));
        auto tokenizer = std::make_shared<const SigLIPTokenizer>(tokenizerBytes.content, true);

        const QList<EmbeddingBackend::Input> imageInputs = image->inputs();
        const EmbeddingBackend::Input* picture = firstInput(imageInputs, EmbeddingBackend::Input::Kind::picture);
        const QStringList imageOutputs = image->outputs();
        if (!picture || imageOutputs.isEmpty())
            throw Failure::noInput();
        const QList<EmbeddingBackend::Input> textInputs = text->inputs();
        const EmbeddingBackend::Input* tokens = firstInput(textInputs, EmbeddingBackend::Input::Kind::multiArray);
        const QStringList textOutputs = text->outputs();
        if (!tokens || textOutputs.isEmpty())
            throw Failure::noInput();
        // embedText() learns from this shape how many ids to ask the tokenizer for, so an input
        // without one is of no use.
        if (!tokens->constraint || tokens->constraint->shape.empty())
            throw Failure::badShape();
        qint64 count = 1;
        for (const qint64 dim : tokens->constraint->shape) {
            // Both factors are at most 2^20, so the product fits easily in 64 bits. [1, 64] gives
            // 64, while [2048, 1024] would give 2097152 and is refused.
            if (dim < 1 || dim > kMostTokens || count * dim > kMostTokens)
                throw Failure::badShape();
            count *= dim;
        }

        const std::lock_guard guard(lock_);
        // Of two full loads at once the last wins.
        image_ = image;
        text_ = text;
        tokenizer_ = std::move(tokenizer);
        imageInput_ = picture->name;
        imageOutput_ = imageOutputs.first();
        imageConstraint_ = picture->pictureSize;
        textInput_ = tokens->name;
        textOutput_ = textOutputs.first();
        textShape_ = tokens->constraint->shape;
        textType_ = tokens->constraint->type;
        // A success clears what an earlier attempt left behind.
        loadError_ = nullptr;
    } catch (...) {
        // The guard inside the try block is already gone when the handler runs, so the lock can be
        // taken again.
        const std::lock_guard guard(lock_);
        loadError_ = std::current_exception();
        throw;
    }
    scheduleRelease();
}

std::exception_ptr SemanticEncoder::loadError() const
{
    const std::lock_guard guard(lock_);
    return loadError_;
}

std::vector<float> SemanticEncoder::embedImage(const QImage& image)
{
    std::shared_ptr<const EmbeddingBackend> model;
    std::optional<QSize> constraint;
    QString input;
    QString output;
    {
        const std::lock_guard guard(lock_);
        model = image_;
        constraint = imageConstraint_;
        input = imageInput_;
        output = imageOutput_;
    }
    // Without a picture size there is nothing to stretch to, so that counts as not loaded too.
    if (!model || !constraint)
        throw Failure::notInstalled();
    // The rest is counted from the start of the call. A prediction that outlasts it still finishes
    // on the pointer copied above.
    scheduleRelease();
    const Prediction prediction = model->predict({{input, featureValue(image, *constraint)}});
    return vector(prediction, output);
}

std::vector<float> SemanticEncoder::embedText(const QString& phrase)
{
    std::shared_ptr<const EmbeddingBackend> model;
    std::shared_ptr<const SigLIPTokenizer> tokenizer;
    QString input;
    QString output;
    ElementType type;
    std::vector<qint64> shape;
    {
        const std::lock_guard guard(lock_);
        model = text_;
        tokenizer = tokenizer_;
        input = textInput_;
        output = textOutput_;
        type = textType_;
        shape = textShape_;
    }
    if (!model || !tokenizer)
        throw Failure::notInstalled();
    scheduleRelease();
    // prepare() bounded this product before it stored the shape, so it cannot overflow here.
    qint64 count = 1;
    for (const qint64 dim : shape)
        count *= dim;
    const std::vector<qint32> ids = tokenizer->encode(phrase, count);
    EmbeddingBackend::MultiArray row;
    switch (type) {
    case ElementType::float16:
        row = idRow<qfloat16>(ids, shape);
        break;
    case ElementType::float32:
        row = idRow<float>(ids, shape);
        break;
    case ElementType::float64:
        row = idRow<double>(ids, shape);
        break;
    // Both integer types get the ids in 32 bits, the width in which the tokenizer returns them.
    case ElementType::int32:
    case ElementType::int64:
        row = idRow<qint32>(ids, shape);
        break;
    }
    const Prediction prediction = model->predict({{input, std::move(row)}});
    return vector(prediction, output);
}

// Restarts the rest: the pending release is cancelled and a new flag takes its place, so of
// several calls in a row only the last can drop the models.
void SemanticEncoder::scheduleRelease()
{
    const auto work = std::make_shared<CancelFlag>();
    {
        const std::lock_guard guard(lock_);
        if (releaseWork_)
            releaseWork_->cancel();
        releaseWork_ = work;
    }
    // The clock's sleeps belong to the main thread; from there this runs at once.
    QMetaObject::invokeMethod(QCoreApplication::instance(),
                              [encoder = weak_from_this(), work, clock = clock_] {
                                  // The encoder is captured weakly, so a waiting release does not
                                  // keep it alive. The flag and the clock are shared, as the wait
                                  // needs them even when the encoder is gone.
                                  releaseWhenRested(encoder, work, clock);
                              });
}

// Drops the models at once instead of after the rest. An embedding under way ends normally, and
// the next one throws until a prepare call has loaded them again.
void SemanticEncoder::releaseModels()
{
    const std::lock_guard guard(lock_);
    dropModelsLocked();
}

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references would dangle.
QCoro::Task<> SemanticEncoder::releaseWhenRested(std::weak_ptr<SemanticEncoder> encoder,
                                                 std::shared_ptr<CancelFlag> work, std::shared_ptr<Clock> clock)
{
    QCoro::Task<> resting = clock->sleep(kIdleRelease);
    co_await resting;
    // This test spares the pool a needless job. It is not enough alone, as an embedding may cancel
    // the flag before the job runs, so releaseAfterRest() tests again.
    if (work->isCancelled())
        co_return;
    // Dropping the weights frees hundreds of megabytes, which is not the
    // main thread's job.
    workPool().start([encoder, work] {
        // When the last owner has let go of the encoder there is nothing left to drop.
        if (const std::shared_ptr<SemanticEncoder> alive = encoder.lock())
            alive->releaseAfterRest(work);
    });
}

void SemanticEncoder::releaseAfterRest(const std::shared_ptr<CancelFlag>& work)
{
    // scheduleRelease() cancels the flag under the same lock, so it cannot change between the test
    // and the drop.
    const std::lock_guard guard(lock_);
    // An embedding that re-armed the release after this one was due wins.
    if (!work->isCancelled())
        dropModelsLocked();
}

// The caller must hold lock_. The memory itself is freed only once running embeddings have let go
// of their copies.
void SemanticEncoder::dropModelsLocked()
{
    if (releaseWork_) {
        // Without this, a timer still waiting would be forgotten by scheduleRelease() and could
        // later drop models loaded in the meantime.
        releaseWork_->cancel();
        releaseWork_.reset();
    }
    image_.reset();
    text_.reset();
    tokenizer_.reset();
}

// Scales the named output to length 1: [3, 4] has the squares' sum 25 and becomes [0.6, 0.8]. A
// missing or empty output throws.
std::vector<float> SemanticEncoder::vector(const Prediction& prediction, const QString& output)
{
    const auto found = prediction.find(output);
    if (found == prediction.end() || found->second.empty())
        throw Failure::noOutput();
    std::vector<float> elements = found->second;
    // Summed in double, where squares of large floats cannot overflow.
    double squares = 0;
    for (const float element : elements)
        squares += double(element) * element;
    // An output of zeros is returned as it is, since dividing by its length would give NaN.
    if (squares > 0) {
        const double length = std::sqrt(squares);
        for (float& element : elements)
            element = float(element / length);
    }
    return elements;
}

} // namespace tarnwick
