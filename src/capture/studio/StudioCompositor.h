#pragma once

#include "capture/studio/EditMap.h"
#include "capture/studio/StudioComposition.h"
#include "capture/studio/StudioScene.h"
#include "capture/studio/StudioSource.h"
#include "platform/threads/SerialQueue.h"

#include <QImage>
#include <QUrl>

#include <future>
#include <memory>
#include <optional>

namespace tarnwick::StudioRender {

// Everything the compositor needs for one composition: the scene that
// draws, the edit's map, the recording and its camera with the camera's
// segments on the output time line.
struct StudioInstruction {
    std::shared_ptr<const Scene> scene;
    EditMap map{0, 0, std::nullopt, {}, {}};
    QUrl screen;
    std::optional<CameraClip> camera;
    QList<StudioComposition::Segment> cameraSegments;
};

// The studio's frames on the edited time line: one thread of its own,
// "studio.compositor", serves the requests in the order they came. For
// each it decodes the recording's frame at the source time the map gives
// (upright, by a StudioDecoder kept open, so rising times decode
// forward) and, inside a camera segment, the camera's, then has the
// scene draw the frame. A recording frame that cannot be had is drawn as
// black of the recording's size; no camera frame means no bubble. Every
// request is answered, with the frame, or, without a scene to draw with,
// StudioError::failed("no frame").
class StudioCompositor {
public:
    explicit StudioCompositor(StudioInstruction instruction);
    ~StudioCompositor();
    StudioCompositor(const StudioCompositor&) = delete;
    StudioCompositor& operator=(const StudioCompositor&) = delete;

    // The frame at `outputTime` seconds of the edited video.
    std::future<QImage> request(double outputTime);
    // Requests already made are still answered: a request is never left
    // without an answer, whoever waits for it.
    void cancelPending() {}

    // The camera's seconds at an output time; none outside its segments.
    static std::optional<double> cameraTime(const QList<StudioComposition::Segment>& segments, double outputTime);

private:
    struct Decoders;

    QImage compose(double outputTime);

    StudioInstruction instruction_;
    std::unique_ptr<Decoders> decoders_;  // used on the queue only
    // Last, so it goes first: its thread answers what was queued and ends
    // before the decoders and the instruction it uses go.
    SerialQueue queue_;
};

} // namespace tarnwick::StudioRender
