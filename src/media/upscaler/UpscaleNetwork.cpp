#include "media/upscaler/UpscaleNetwork.h"

#include "media/upscaler/UpscalerFailure.h"
#include "media/upscaler/UpscalerModels.h"
#include "platform/text/Localization.h"

#include <QFile>

#include <opencv2/dnn.hpp>

#include <sys/stat.h>

#include <map>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {
namespace {

// OpenCV's network keeps its blobs between runs, so one run at a time may
// use it; the lock also keeps the output alive while it is read.
class OnnxNetwork final : public UpscaleNetwork {
public:
    explicit OnnxNetwork(cv::dnn::Net net) : net_(std::move(net)) {}

    void forward(const cv::Mat& input, const std::function<void(const cv::Mat&)>& read) override
    {
        const std::lock_guard lock(running_);
        if (net_.getLayerId("output") < 0) {
            read(cv::Mat());
            return;
        }
        net_.setInput(input, "input");
        const cv::Mat output = net_.forward("output");
        read(output);
    }

private:
    std::mutex running_;
    cv::dnn::Net net_;
};

std::mutex& cacheLock()
{
    static std::mutex lock;
    return lock;
}

// The network loaded from a file, and the file's identity then: a file
// replaced since is loaded again in its place.
struct Loaded {
    dev_t device;
    ino_t inode;
    timespec modified;
    std::shared_ptr<UpscaleNetwork> network;

    bool isOf(const struct stat& entry) const
    {
        return device == entry.st_dev && inode == entry.st_ino && modified.tv_sec == entry.st_mtim.tv_sec
               && modified.tv_nsec == entry.st_mtim.tv_nsec;
    }
};

std::map<QString, Loaded>& cache()
{
    static std::map<QString, Loaded> networks;
    return networks;
}

} // namespace

QString title(Denoise denoise)
{
    switch (denoise) {
    case Denoise::low:
        return localized(u"Low"_s);
    case Denoise::medium:
        return localized(u"Medium"_s);
    case Denoise::high:
        return localized(u"High"_s);
    }
    return {};
}

QString networkName(Mode mode, Denoise denoise)
{
    if (mode != Mode::fast)
        return mode.networkName();
    switch (denoise) {
    case Denoise::low:
        return u"RealESRGANGeneralLow"_s;
    case Denoise::medium:
        return u"RealESRGANGeneral"_s;
    case Denoise::high:
        return u"RealESRGANGeneralHigh"_s;
    }
    return mode.networkName();
}

std::shared_ptr<UpscaleNetwork> loadModel(const QString& name)
{
    // The folders are looked at on every call, so a model removed or
    // replaced since the last load is not answered from memory.
    const std::optional<QString> path = modelPath(name, programResources());
    if (!path)
        throw Failure::noModel();
    const QByteArray file = QFile::encodeName(*path);
    struct stat entry {};
    if (::stat(file.constData(), &entry) != 0)
        throw Failure::noModel();
    const std::lock_guard lock(cacheLock());
    if (const auto found = cache().find(*path); found != cache().end() && found->second.isOf(entry))
        return found->second.network;
    cv::dnn::Net net = cv::dnn::readNetFromONNX(file.toStdString());
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    auto network = std::make_shared<OnnxNetwork>(std::move(net));
    cache().insert_or_assign(*path, Loaded{entry.st_dev, entry.st_ino, entry.st_mtim, network});
    return network;
}

} // namespace tarnwick::Upscaler
