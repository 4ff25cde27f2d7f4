/*
 * Builds the message of a failed analysis: the file's last path component goes into the localized
 * sentence for the reason, and the base class receives the result while the reason is kept beside
 * it.
 */
#include "search/visual/VisualAnalysisFailure.h"

#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

namespace tarnwick::VisualAnalysis {
namespace {

QString sentence(Failure::Reason reason, const QString& name)
{
    switch (reason) {
    case Failure::Reason::corruptFile:
        return localized(QStringLiteral("The file “%1” couldn’t be opened because it isn’t in the correct format."))
            .arg(name);
    case Failure::Reason::noSuchFile:
        return localized(QStringLiteral("The file “%1” couldn’t be opened because there is no such file.")).arg(name);
    }
    return {};
}

QString lastComponent(const QUrl& file)
{
    const QByteArray path = nativePath(file);
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole path.
    return displayText(QByteArrayView(path).sliced(path.lastIndexOf('/') + 1));
}

} // namespace

Failure::Failure(Reason reason, const QUrl& file) : Error(sentence(reason, lastComponent(file))), reason_(reason) {}

} // namespace tarnwick::VisualAnalysis
