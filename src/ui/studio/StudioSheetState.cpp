/*
 * Keeps the export format in the shared defaults and runs the two questions for a picture. Both go
 * through `choosePicture`, which asks the given chooser, or FilesChooser without one, and turns
 * the answer into a local path or none. A mark's path goes back to the caller, while the
 * background's is written into the model's style.
 */
#include "ui/studio/StudioSheetState.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/media/MomentPlayer.h"

#include <cmath>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

const QString kExportGIF = u"studio.exportGIF"_s;

} // namespace

StudioSheetState::StudioSheetState(ToolTab* tool, std::shared_ptr<Clock> clock, Chooser chooser, QObject* parent)
    : QObject(parent), tool_(tool), chooser_(chooser ? std::move(chooser) : Chooser(&FilesChooser::present)),
      model_(new StudioModel(std::move(clock), this))
{
}

bool StudioSheetState::exportGIF() const
{
    return Defaults::standard().flag(kExportGIF);
}

void StudioSheetState::setExportGIF(bool gif)
{
    // Read before the write; afterwards the comparison would find the new value on both sides and
    // never signal.
    const bool was = exportGIF();
    Defaults::standard().set(kExportGIF, gif);
    if (was != gif)
        Q_EMIT exportGIFChanged();
}

QCoro::Task<std::optional<QString>> StudioSheetState::chooseMarkPicture(QWidget* window)
{
    return choosePicture(pseudoMarked(localized(u"Choose a picture to put over the video"_s)), window);
}

QCoro::Task<> StudioSheetState::chooseBackgroundPicture(QWidget* window)
{
    // The state may be destroyed while the question is open, so this guard is tested after the
    // wait and before `model()` is touched.
    const QPointer<StudioSheetState> self(this);
    QCoro::Task<std::optional<QString>> asking =
        choosePicture(pseudoMarked(localized(u"Choose a picture for the background"_s)), window);
    const std::optional<QString> path = co_await std::move(asking);
    if (!self || !path)
        co_return;
    StudioModel& studio = model();
    StudioStyle style = studio.style();
    style.imagePath = *path;
    // The path is stored before the background is switched, so a listener to the first change
    // never sees the image background with the previous picture.
    studio.setStyle(style);
    style.background = StudioStyle::Background::image;
    studio.setStyle(style);
    studio.restyle();
}

QCoro::Task<std::optional<QString>> StudioSheetState::choosePicture(const QString& message, QWidget* window)
{
    FileOps::FilesQuestion question;
    question.confirmTitle = pseudoMarked(localized(u"Choose"_s));
    question.message = message;
    question.onePicture = true;
    QCoro::Task<QList<QUrl>> asking = chooser_(question, window);
    const QList<QUrl> chosen = co_await std::move(asking);
    // An empty list means cancelled; a url that is not a local file is treated the same way.
    if (chosen.isEmpty() || !chosen.first().isLocalFile())
        co_return std::nullopt;
    co_return localPath(chosen.first());
}

QString StudioSheetState::clockText(double seconds)
{
    // Rounding first lets the minute carry: 59.6 becomes 60 and reads 1:00.
    return MomentPlayer::momentTime(std::round(seconds));
}

} // namespace tarnwick
