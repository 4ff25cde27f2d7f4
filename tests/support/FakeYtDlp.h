#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A stand-in for yt-dlp for the download tool's tests, and the clips it
// delivers (made once per test program by the real ffmpeg).
namespace tarnwick::test {

// Every run adds its arguments, one a line, to $FAKE_DIR/arguments after a
// line "run"; then it does what the link (the last argument) says in the
// folder of its -o pattern: "hang" waits until it is ended, "signin" fails
// as a site that wants a sign-in, "sound" delivers $SOUND as "Song.m4a",
// "silent" a picture without sound ($SILENT) as "clip.mp4", anything else
// $CLIP as "clip.mp4".
inline constexpr const char* kFakeYtDlp = R"(#!/bin/sh
echo run >> "$FAKE_DIR/arguments"
previous=""
for argument in "$@"; do
    printf '%s\n' "$argument" >> "$FAKE_DIR/arguments"
    [ "$previous" = "-o" ] && dir=$(dirname "$argument")
    previous="$argument"
done
link="$previous"
case "$link" in
    *hang*) echo "[download]  12.5% of 1.00MiB"; exec sleep 600 ;;
    *signin*) echo "ERROR: [youtube] abc: Sign in to confirm your age. This video may be inappropriate for some users."
              exit 1 ;;
    *sound*) cp "$SOUND" "$dir/Song.m4a" ;;
    *silent*) echo "[download]  50.0% of 1.00MiB"; cp "$SILENT" "$dir/clip.mp4" ;;
    *) echo "[download]  50.0% of 1.00MiB"; cp "$CLIP" "$dir/clip.mp4" ;;
esac
)";

// Points the stand-in's variables at `fake` (under `temp`) and the clips.
inline void prepareFakeYtDlp(ScopedEnvironment& environment, const TempFolder& temp)
{
    using namespace Qt::StringLiterals;
    environment.set("FAKE_DIR", QFile::encodeName(temp.folder(u"fake"_s)));
    static const QString clips = [] {
        const QString folder = QDir::tempPath() + u"/tarnwick-fake-yt-dlp-clips-"_s
                             + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(folder);
        makeClip(folder + u"/clip.mp4"_s, {.seconds = 1, .sound = true});
        makeClip(folder + u"/silent.mp4"_s, {.seconds = 1});
        makeWithFfmpeg(folder + u"/sound.m4a"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=sample_rate=44100:duration=1"_s,
                                                  u"-c:a"_s, u"aac"_s});
        return folder;
    }();
    environment.set("CLIP", QFile::encodeName(clips + u"/clip.mp4"_s));
    environment.set("SILENT", QFile::encodeName(clips + u"/silent.mp4"_s));
    environment.set("SOUND", QFile::encodeName(clips + u"/sound.m4a"_s));
}

// Writes the stand-in as the executable `path`.
inline void installFakeYtDlp(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(kFakeYtDlp);
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace tarnwick::test
