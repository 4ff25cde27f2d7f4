/*
 * Makes a lighter copy of one file for a compress step, choosing the reducer by the file's group.
 * The entry is compressTask: it calls the dispatch and turns exceptions into a failed result, so a
 * caller on a background thread gets a value back either way. Pictures go straight to the picture
 * reducer, while video, PDF and Office files go through the replaceable functions of
 * CompressEngine.
 */
#include "agent/run/CompressTask.h"

#include "media/compressor/OfficeReduction.h"
#include "media/compressor/PdfKeepingText.h"
#include "media/compressor/PictureReduction.h"
#include "media/compressor/VideoReduction.h"
#include "platform/Error.h"


namespace tarnwick::Agent {
namespace {

using Compressor::Outcome;

Outcome reduced(const QUrl& source, CompressSheet::Group group, qint64 targetBytes, bool lockResolution,
                const CompressEngine& engine)
{
    // There is no default case, so a compiler that checks enum switches can point out a group
    // added later. A value outside the four reaches Q_UNREACHABLE, which is undefined behaviour in
    // a release build.
    switch (group) {
    // A plan's compress step always lets opaque pictures become JPEG and
    // keeps the pixel size.
    case CompressSheet::Group::images:
        return Compressor::reducePicture(source, targetBytes, true, Compressor::ImageMethod::compression,
                                         lockResolution, std::nullopt);
    case CompressSheet::Group::video: return engine.video(source, targetBytes, lockResolution);
    case CompressSheet::Group::pdf: return engine.pdf(source, targetBytes, lockResolution);
    case CompressSheet::Group::office: return engine.office(source, targetBytes, lockResolution);
    }
    Q_UNREACHABLE();
}

} // namespace

CompressEngine CompressEngine::standard()
{
    // A plan's step has nobody watching: no progress, and nothing cancels it.
    const Reducer video = [](const QUrl& source, qint64 targetBytes, bool lockResolution) {
        return Compressor::reduceVideo(source, targetBytes, Compressor::VideoCodec::h264, std::nullopt,
                                       Compressor::VideoContainer::mp4, lockResolution);
    };
    // A plan always keeps a PDF's text.
    const Reducer pdf = [](const QUrl& source, qint64 targetBytes, bool lockResolution) {
        return Compressor::reducePDF(source, targetBytes, std::nullopt, lockResolution, nullptr);
    };
    const Reducer office = [](const QUrl& source, qint64 targetBytes, bool lockResolution) {
        return Compressor::reduceOffice(source, targetBytes, std::nullopt, Compressor::VideoCodec::h264,
                                        lockResolution);
    };
    // Filled by position, in the order video, pdf, office. The three share one type, so a swap
    // would compile and send files to the wrong reducer.
    return {video, pdf, office};
}

StepResult<Compressor::Outcome> compressTask(const QUrl& source, CompressSheet::Group group, qint64 targetBytes,
                                             bool lockResolution, const CompressEngine& engine)
{
    // An engine with an empty reducer ends as a failed result too: calling it throws
    // std::bad_function_call, which is a std::exception.
    try {
        return StepResult<Outcome>::ok(reduced(source, group, targetBytes, lockResolution, engine));
    } catch (const Error& failure) {
        return StepResult<Outcome>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<Outcome>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace tarnwick::Agent
