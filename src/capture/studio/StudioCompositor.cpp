#include "capture/studio/StudioCompositor.h"

#include "capture/studio/StudioError.h"
#include "capture/studio/StudioDecoder.h"
#include "platform/files/NativePath.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

namespace {

// A frame is what shows from its time on: a time on the boundary of two
// pieces belongs to the later one (the map's lookup gives the earlier
// one's end, which a cut may follow), and a source time on a source
// frame's start must not round to the frame before it. So frames are
// looked up a tenth of a millisecond after their time.
constexpr double kNudge = 1e-4;

QImage black(QSizeF size)
{
    QImage frame(std::max(1, int(std::lround(size.width()))), std::max(1, int(std::lround(size.height()))),
                 QImage::Format_RGB32);
    frame.fill(Qt::black);
    return frame;
}

} // namespace

struct StudioCompositor::Decoders {
    std::optional<StudioDecoder> screen;
    std::optional<StudioDecoder> camera;
};

StudioCompositor::StudioCompositor(StudioInstruction instruction)
    : instruction_(std::move(instruction)), decoders_(std::make_unique<Decoders>()), queue_(u"studio.compositor"_s)
{
}

StudioCompositor::~StudioCompositor() = default;

std::optional<double> StudioCompositor::cameraTime(const QList<StudioComposition::Segment>& segments,
                                                   double outputTime)
{
    for (const StudioComposition::Segment& segment : segments)
        if (segment.outputStart <= outputTime && outputTime < segment.outputEnd())
            return segment.sourceStart + (outputTime - segment.outputStart) * segment.rate;
    return std::nullopt;
}

std::future<QImage> StudioCompositor::request(double outputTime)
{
    auto answer = std::make_shared<std::promise<QImage>>();
    std::future<QImage> frame = answer->get_future();
    queue_.post([this, answer, outputTime] {
        try {
            answer->set_value(compose(outputTime));
        } catch (...) {
            answer->set_exception(std::current_exception());
        }
    });
    return frame;
}

QImage StudioCompositor::compose(double outputTime)
{
    const std::shared_ptr<const Scene>& scene = instruction_.scene;
    if (!scene)
        throw StudioError::failed(u"no frame"_s);
    if (!decoders_->screen)
        decoders_->screen.emplace(nativePath(instruction_.screen));
    const double at = outputTime + kNudge;
    const double sourceTime = instruction_.map.sourceTime(at);
    QImage screen = decoders_->screen->frameAt(sourceTime);
    if (screen.isNull())
        screen = black(scene->source());
    QImage camera;
    if (instruction_.camera)
        if (const std::optional<double> cameraAt = cameraTime(instruction_.cameraSegments, at)) {
            if (!decoders_->camera)
                decoders_->camera.emplace(nativePath(instruction_.camera->url));
            camera = decoders_->camera->frameAt(*cameraAt);
        }
    QImage frame = scene->render(screen, camera.isNull() ? nullptr : &camera, sourceTime);
    if (frame.isNull())
        throw StudioError::failed(u"no frame"_s);
    return frame;
}

} // namespace tarnwick::StudioRender
