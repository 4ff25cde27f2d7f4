#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace tarnwick {

// One numbered frame sequence on disk: shot_0001.exr, shot_0002.exr, … in
// one folder, found from the names alone. A file whose name is no frame name
// is a sequence of one picture (padding 0, frame 0).
//
// It lives with the file model rather than with the media engines because
// the tab's display list collapses sequences from these rules; the player
// and the frame decoders build on it from there.
struct ImageSequence {
    // What a frame name is made of: prefix, frame number, the number's digit
    // count and the extension as written.
    struct FrameName {
        QString prefix;
        qint64 number = 0;
        int padding = 0;
        QString ext;

        bool operator==(const FrameName&) const = default;
    };

    QUrl folder;
    QString prefix;
    int padding = 0;     // 0: a single picture that is no numbered frame
    QString ext;         // as written in the file the sequence was built from
    QList<qint64> frames; // ascending, without duplicates, never empty
    double fps = 24;

    // Splits "shot.1001.exr" into "shot.", 1001, 4, "exr". None unless the
    // name has an extension dot (not leading) and at least two digits right
    // before it that read as a decimal integer.
    static std::optional<FrameName> parseFrameName(QStringView fileName);

    // The sequence the file belongs to, gathered from `siblings` (the URLs
    // beside it) when given, else from a listing of its folder; a folder
    // that cannot be listed leaves the file's own frame. Frames match on the
    // exact prefix, the padding and the extension without regard to case.
    explicit ImageSequence(const QUrl& url,
                           const std::optional<QList<QUrl>>& siblings = std::nullopt);
    ImageSequence(QUrl folder, QString prefix, int padding, QString ext, QList<qint64> frames);

    // The file of a frame: the number zero-padded to the padding (a longer
    // number keeps all its digits); the picture itself for padding 0.
    QUrl url(qint64 frame) const;

    // "shot_[0001-0240].exr"; the file's own name for a single picture.
    QString displayName() const;

    // Frame numbers absent between the first and the last frame.
    qint64 missingCount() const;
    // The same count for frame numbers in ascending order.
    static qint64 missingCount(const QList<qint64>& sortedFrames);

    // Lower-case extensions of files that can be played as frames.
    static const QSet<QString>& playableExtensions();

    bool operator==(const ImageSequence&) const = default;
};

} // namespace tarnwick
