#pragma once

#include "core/jobs/CancelFlag.h"
#include "platform/time/Clock.h"
#include "search/semantic/EmbeddingBackend.h"
#include "search/semantic/SemanticModel.h"
#include "search/semantic/SemanticRequirement.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tarnwick {

class SigLIPTokenizer;

// Pictures and phrases of one image-text model as unit-length embeddings,
// for search by picture and by phrase, the part set, the visual index and
// the agent's semantic matching.
//
// Contract:
// - Two shared encoders serve the program: `current()` (the active model's;
//   a new encoder whenever the active model changed) and `base()` (the base
//   model's, made once; none when it cannot run here or is not installed,
//   unless the active model is the base model). One process lock guards the
//   two slots; it is never held together with an encoder's own lock.
// - `prepareImage()` loads the picture encoder, `prepare()` both encoders
//   and the tokenizer; each returns at once when they are loaded. They read
//   the model files: call them from a worker thread. A system older than the
//   manifest's minimumOS is unsupportedOS, a model not installed or missing
//   a file notInstalled; neither touches `loadError`. Before any file is
//   loaded it is digested again and compared with the digest the installer
//   kept (SemanticModelDigests.h): a changed one is refused (changed). A
//   failure of the full load itself (that check, the backend's, the
//   tokenizer's, noInput, badShape) is kept in `loadError` until a full
//   load succeeds, and passed on.
// - The loader is asked for each tower by its role (both may be one file),
//   with the catalogue's head count of the model (SemanticCatalog.h).
// - The inputs are discovered from the loaded backends: the first picture
//   input, the first array input of the text encoder (its shape and element
//   type), the first output of each.
// - `embedImage` stretches the whole picture to the input's size (aspect
//   not kept, nothing cropped); `embedText` gives the text encoder exactly
//   as many ids as its input's shape holds, as floats when the input is
//   declared floating-point, else as 32-bit integers. Without the needed
//   encoder loaded they are notInstalled and arm nothing; otherwise they
//   re-arm the idle release and predict outside the lock, so embeddings on
//   several threads run at once and a release does not disturb one in
//   progress. The backend's refusals reach the caller unchanged.
// - 300 seconds on the encoder's clock after the last load or embedding,
//   the models are released (`releaseModels`) on the work pool; the input
//   names and shapes stay.
class SemanticEncoder : public std::enable_shared_from_this<SemanticEncoder> {
public:
    static constexpr std::chrono::seconds kIdleRelease{300};

    using Prediction = EmbeddingBackend::Prediction;

    static std::shared_ptr<SemanticEncoder> create(SemanticModel::Manifest manifest,
                                                   std::shared_ptr<Clock> clock = Clock::system(),
                                                   EmbeddingBackend::Loader loader = EmbeddingBackend::load,
                                                   SemanticModel::OSMajor osMajor = SemanticModel::runningOSMajor);

    // The shared encoders. They read the model folders: worker threads only.
    static std::shared_ptr<SemanticEncoder> current();
    static std::shared_ptr<SemanticEncoder> base(const SemanticModel::OSMajor& osMajor = SemanticModel::runningOSMajor);
    // Drops the loaded models of every shared encoder of this manifest (the
    // installer calls it before deleting the model's files).
    static void release(const SemanticModel::Manifest& manifest);

    const SemanticModel::Manifest& manifest() const { return manifest_; }

    void prepareImage();
    void prepare();

    std::vector<float> embedImage(const QImage& image);
    std::vector<float> embedText(const QString& phrase);

    // The failure of the last full load; none after a successful one.
    std::exception_ptr loadError() const;

    // Cancels a pending idle release and schedules a new one kIdleRelease
    // from now; the release holds the encoder weakly.
    void scheduleRelease();
    // Cancels and forgets a pending release and drops the loaded models.
    void releaseModels();

    // Every element of the output, in order, divided by the square root of
    // the sum of their squares when that is above zero (all zeros stay
    // zeros). Throws SemanticModel::Failure::noOutput when there is no such
    // output or it holds no element.
    static std::vector<float> vector(const Prediction& prediction, const QString& output);

private:
    SemanticEncoder(SemanticModel::Manifest manifest, std::shared_ptr<Clock> clock, EmbeddingBackend::Loader loader,
                    SemanticModel::OSMajor osMajor);

    // The checks before any load, which leave `loadError` alone.
    void checkRunsAndInstalled() const;
    QUrl modelFile(const QString& stem) const;
    using Tower = EmbeddingBackend::Tower;
    Tower tower(Tower::Role role) const;

    static QCoro::Task<> releaseWhenRested(std::weak_ptr<SemanticEncoder> encoder, std::shared_ptr<CancelFlag> work,
                                           std::shared_ptr<Clock> clock);
    void releaseAfterRest(const std::shared_ptr<CancelFlag>& work);
    void dropModelsLocked();

    const SemanticModel::Manifest manifest_;
    const std::shared_ptr<Clock> clock_;
    const EmbeddingBackend::Loader loader_;
    const SemanticModel::OSMajor osMajor_;

    mutable std::mutex lock_;
    std::shared_ptr<const EmbeddingBackend> image_;
    std::shared_ptr<const EmbeddingBackend> text_;
    std::shared_ptr<const SigLIPTokenizer> tokenizer_;
    QString imageInput_;
    QString imageOutput_;
    QString textInput_;
    QString textOutput_;
    std::optional<QSize> imageConstraint_;
    EmbeddingBackend::ElementType textType_ = EmbeddingBackend::ElementType::int32;
    std::vector<qint64> textShape_;
    std::exception_ptr loadError_;
    std::shared_ptr<CancelFlag> releaseWork_;
};

} // namespace tarnwick
