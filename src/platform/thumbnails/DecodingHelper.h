#pragma once

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// The decoding helper programs, which open the files whose libraries are
// kept out of the application: tarnwick-thumbnailer for thumbnails of PDF,
// HEIF, video and suspect pictures and the facts of videos, PDFs and sounds;
// tarnwick-pdfcolors for a PDF's painted colours. Each runs under a time
// limit and a memory limit, so a file that crashes or hangs it costs a
// failed answer, never the application. Blocking; any thread (never the main
// one), several at once.
namespace tarnwick::DecodingHelper {

inline constexpr std::chrono::seconds kTimeLimit{10};

// What the helper wrote to standard output, when it ended with status 0
// within the time limit; none when it failed, was ended or cannot start.
// `shouldStop`, asked while the helper runs, ends it early (with none) once
// the caller no longer wants the answer.
std::optional<QByteArray> run(const QStringList& arguments, const std::function<bool()>& shouldStop = {});
// The same with the helper `program` named ("tarnwick-pdfcolors").
std::optional<QByteArray> run(const QString& program, const QStringList& arguments,
                              const std::function<bool()>& shouldStop = {});

} // namespace tarnwick::DecodingHelper
