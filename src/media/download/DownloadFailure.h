#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Why a yt-dlp run failed, from the last lines it wrote (oldest first): a
// browser's cookie store it could not read, a site that wants a sign-in,
// and the one sentence the user sees. Pure; any thread.
namespace tarnwick::VideoDownload {

// The last 8 lines mention the browser's cookie store or keyring failing.
bool isKeyringFailure(const QStringList& lines);
// The last "ERROR" line asks for a sign-in, and it is no cookie-store failure.
bool isLoginRequired(const QStringList& lines);

// The sentence of a failed run, by the first rule that applies: the
// browser's keyring, an MP4 stream ffmpeg would have made, the JavaScript
// runtime YouTube needs, a sign-in, an unknown site, a site that changed,
// else the error line, else the last line, else "yt-dlp failed".
QString failureMessage(const QStringList& lines, bool hasFFmpeg, bool sawJSRuntime,
                       const std::optional<QString>& browser);

} // namespace tarnwick::VideoDownload
