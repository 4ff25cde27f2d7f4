/*
 * Builds the context from the home folder, and tells whether preflight takes a file and whether a
 * text is a known video link.
 */
#include "agent/planner/AgentContext.h"

#include "checks/preflight/PreflightKind.h"
#include "media/download/VideoDownload.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <memory>

namespace tarnwick::Agent {

// `home` takes the moved folder first; `tools` and `driveStorage` read it, so it must stay
// declared before them.
Context::Context(QUrl homeFolder) : home(std::move(homeFolder)), tools(home), driveStorage(home)
{
    dataless = [placeholders = CloudSync::CloudPlaceholders::system()](const QUrl& file) {
        return placeholders->isDataless(file);
    };
}

bool Context::isCheckableFile(const QUrl& file) const
{
    return Preflight::kind(file, dataless).has_value();
}

std::optional<QString> clipboardVideoLink(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!VideoDownload::Site::detect(trimmed))
        return std::nullopt;
    return trimmed;
}

} // namespace tarnwick::Agent
