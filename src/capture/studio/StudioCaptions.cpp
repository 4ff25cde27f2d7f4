/*
 * Corrects single caption lines and writes the transcript as a subtitle file in the recording's
 * folder. The export gathers what it needs from the model first, does the file work on the pool
 * with those copies, and returns to the model only to report the result.
 */
#include "capture/studio/StudioModel.h"

#include "capture/studio/StudioSrt.h"
#include "capture/studio/StudioTranscript.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"

#include <QFileInfo>
#include <QPointer>

// The studio model's captions: a corrected line and the subtitle file.
namespace tarnwick {

using namespace Qt::StringLiterals;

void StudioModel::editCaption(qsizetype index, const QString& text)
{
    // An index outside the transcript is ignored, and without a recording URL the correction stays
    // in memory only.
    if (index < 0 || index >= transcript_.size())
        return;
    QList<CaptionLine> lines = transcript_;
    lines[index].text = text;
    setTranscript(lines);
    if (url_) {
        const QUrl recording = *url_;
        const QUrl folder = tracksFolder();
        // Logged when it fails; the lines stay in memory.
        StudioTranscript::saveInTurn(lines, recording, folder);
    }
    restyle();
}

QCoro::Task<std::optional<QUrl>> StudioModel::exportSRT()
{
    if (!url_ || transcript_.isEmpty())
        co_return std::nullopt;
    // The model can be destroyed while the coroutine is suspended, so `self` must be checked after
    // the await before any member is touched.
    QPointer<StudioModel> self(this);
    const QUrl recording = *url_;
    // Made before the await because it reads the model's transcript and edit map.
    const QString text = StudioRender::srt(transcript_, editMap());
    // `failure` is set when no file name could be found, `error` when writing to the found name
    // failed; never both.
    struct Written {
        QUrl file;
        int error = 0;
        QString failure;
    };
    // Captures copies and not `this`, as it runs away from the model.
    auto write = [recording, text]() -> Written {
        // Only the last suffix is dropped: "a.b.mov" becomes "a.b Studio.srt".
        const QString name = QFileInfo(recording.fileName()).completeBaseName() + u" Studio.srt"_s;
        Written written;
        try {
            written.file = FileOps::numberedURL(childURL(fileURL(parentPath(recording)), name), true);
        } catch (const Error& error) {
            written.failure = error.message();
            return written;
        }
        written.error = replaceWholeFile(nativePath(written.file), text.toUtf8());
        return written;
    };
    const Written written = co_await onWorkPool(std::move(write));
    // The file may already be written here, yet the caller gets none.
    if (!self)
        co_return std::nullopt;
    if (!written.failure.isEmpty() || written.error) {
        setTranscribeError(written.failure.isEmpty()
                               ? localizedFilled(u"“%@” couldn't be saved: %@."_s,
                                                 {written.file.fileName(), errorReason(written.error)})
                               : written.failure);
        co_return std::nullopt;
    }
    co_return written.file;
}

} // namespace tarnwick
