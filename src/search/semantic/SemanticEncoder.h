#pragma once

#include "core/jobs/CancelFlag.h"
#include "platform/time/Clock.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <opencv2/core/mat.hpp>
#include <opencv2/dnn/dnn.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tarnwick {

// The image encoder of the on-device image-text model: one picture in, one
// embedding out, for search by picture, by a piece of a picture, the
// model's own media embedding and the agent's semantic matching.
//
// Contract:
// - `encode` copies the loaded model, its input size (the constraint) and
//   its input and output names under the lock and predicts outside it, so
//   encodings on several threads never wait for each other's lock. Without
//   a model or a constraint it throws SemanticModel::Failure::notInstalled
//   and arms nothing. Otherwise it re-arms the idle release first, then
//   resizes the whole picture to the input size (aspect not kept, nothing
//   cropped), runs one forward pass and returns the output named
//   `imageOutput` as a unit vector (`vector`). OpenCV's refusals (a null
//   picture, a wrong input name, a failed pass) reach the caller unchanged.
// - 300 seconds on the encoder's clock after the last encoding that got a
//   model, the models are released (`releaseModels`) on the global thread
//   pool; each such encoding pushes the release back. The loader (the
//   semantic model's own code) hands the models over again before encoding
//   when it finds them gone.
// - Any thread; the idle release sleeps on the main thread's clock.
class SemanticEncoder : public std::enable_shared_from_this<SemanticEncoder> {
public:
    static constexpr std::chrono::seconds kIdleRelease{300};

    // A loaded image-encoder network. OpenCV runs one forward pass of a
    // network at a time, so the model serialises its own passes; the
    // encoder's lock stays out of them.
    struct ImageModel {
        cv::dnn::Net net;
        std::mutex predicting;
    };

    // The outputs of one prediction by name.
    using Prediction = std::map<QString, cv::Mat>;

    static std::shared_ptr<SemanticEncoder> create(std::shared_ptr<Clock> clock = Clock::system());

    // The loader's hand-over of a loaded image encoder: the network, the
    // size of its picture input, and the names of that input and of the
    // embedding output.
    void installImageModel(std::shared_ptr<ImageModel> model, QSize constraint, QString input, QString output);

    std::vector<float> encode(const QImage& image);

    // Cancels a pending idle release and schedules a new one kIdleRelease
    // from now; the release holds the encoder weakly.
    void scheduleRelease();
    // Cancels and forgets a pending release and drops the loaded model; the
    // constraint and the input and output names stay.
    void releaseModels();

    // Every element of the output's array as a float, in order, divided by
    // the square root of the sum of their squares when that is above zero
    // (all zeros stay zeros). Throws SemanticModel::Failure::noOutput when
    // there is no such output or it holds no element.
    static std::vector<float> vector(const Prediction& prediction, const QString& output);

    // Whether an image model is loaded now.
    bool hasImageModel() const;

private:
    explicit SemanticEncoder(std::shared_ptr<Clock> clock);

    static QCoro::Task<> releaseWhenRested(std::weak_ptr<SemanticEncoder> encoder, std::shared_ptr<CancelFlag> work,
                                           std::shared_ptr<Clock> clock);
    void releaseAfterRest(const std::shared_ptr<CancelFlag>& work);
    void dropModelsLocked();

    const std::shared_ptr<Clock> clock_;
    mutable std::mutex lock_;
    std::shared_ptr<ImageModel> image_;
    std::optional<QSize> imageConstraint_;
    QString imageInput_;
    QString imageOutput_;
    std::shared_ptr<CancelFlag> releaseWork_;
};

} // namespace tarnwick
