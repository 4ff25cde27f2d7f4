#include "search/semantic/SemanticEncoder.h"

#include "platform/threads/WorkPool.h"
#include "search/semantic/SemanticModel.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace tarnwick {
namespace {

// The picture as the network's input: the whole picture resized to the
// input size, as RGB values 0 to 255 in planes (N, C, H, W). A picture
// OpenCV cannot take (a null one) fails in OpenCV.
cv::Mat featureValue(const QImage& image, QSize constraint)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const cv::Mat pixels(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                         size_t(rgb.bytesPerLine()));
    cv::Mat resized;
    cv::resize(pixels, resized, cv::Size(constraint.width(), constraint.height()), 0, 0, cv::INTER_AREA);
    return cv::dnn::blobFromImage(resized);
}

} // namespace

SemanticEncoder::SemanticEncoder(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock))
{
}

std::shared_ptr<SemanticEncoder> SemanticEncoder::create(std::shared_ptr<Clock> clock)
{
    return std::shared_ptr<SemanticEncoder>(new SemanticEncoder(std::move(clock)));
}

void SemanticEncoder::installImageModel(std::shared_ptr<ImageModel> model, QSize constraint, QString input,
                                        QString output)
{
    const std::lock_guard guard(lock_);
    image_ = std::move(model);
    imageConstraint_ = constraint;
    imageInput_ = std::move(input);
    imageOutput_ = std::move(output);
}

bool SemanticEncoder::hasImageModel() const
{
    const std::lock_guard guard(lock_);
    return image_ != nullptr;
}

std::vector<float> SemanticEncoder::encode(const QImage& image)
{
    std::shared_ptr<ImageModel> model;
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
    if (!model || !constraint)
        throw SemanticModel::Failure::notInstalled();
    scheduleRelease();

    const cv::Mat blob = featureValue(image, *constraint);
    Prediction prediction;
    {
        const std::lock_guard passing(model->predicting);
        model->net.setInput(blob, input.toStdString());
        // Asking OpenCV for a layer it lacks is its own error; a missing
        // output is the model's failure to embed.
        // The output lives in the network's own buffers, which the next
        // pass overwrites: it is copied before another pass may start.
        if (model->net.getLayerId(output.toStdString()) >= 0)
            prediction.emplace(output, model->net.forward(output.toStdString()).clone());
    }
    return vector(prediction, output);
}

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
                                  releaseWhenRested(encoder, work, clock);
                              });
}

void SemanticEncoder::releaseModels()
{
    const std::lock_guard guard(lock_);
    dropModelsLocked();
}

QCoro::Task<> SemanticEncoder::releaseWhenRested(std::weak_ptr<SemanticEncoder> encoder,
                                                 std::shared_ptr<CancelFlag> work, std::shared_ptr<Clock> clock)
{
    QCoro::Task<> resting = clock->sleep(kIdleRelease);
    co_await resting;
    if (work->isCancelled())
        co_return;
    // Dropping a network frees its memory, which is not the main thread's job.
    workPool().start([encoder, work] {
        if (const std::shared_ptr<SemanticEncoder> alive = encoder.lock())
            alive->releaseAfterRest(work);
    });
}

void SemanticEncoder::releaseAfterRest(const std::shared_ptr<CancelFlag>& work)
{
    const std::lock_guard guard(lock_);
    // An encoding that re-armed the release after this one was due wins.
    if (!work->isCancelled())
        dropModelsLocked();
}

void SemanticEncoder::dropModelsLocked()
{
    if (releaseWork_) {
        releaseWork_->cancel();
        releaseWork_.reset();
    }
    image_.reset();
}

std::vector<float> SemanticEncoder::vector(const Prediction& prediction, const QString& output)
{
    const auto found = prediction.find(output);
    if (found == prediction.end() || found->second.empty())
        throw SemanticModel::Failure::noOutput();
    cv::Mat values; // continuous, whatever the output's layout
    found->second.convertTo(values, CV_MAKETYPE(CV_32F, found->second.channels()));
    const float* first = values.ptr<float>();
    std::vector<float> elements(first, first + values.total() * size_t(values.channels()));
    double squares = 0;
    for (const float element : elements)
        squares += double(element) * element;
    if (squares > 0) {
        const double length = std::sqrt(squares);
        for (float& element : elements)
            element = float(element / length);
    }
    return elements;
}

} // namespace tarnwick
