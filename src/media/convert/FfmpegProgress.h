#pragma once

#include <QByteArray>

namespace tarnwick::MediaConvert {

// Reads ffmpeg's progress feed ("-progress pipe:1": "key=value" lines) as it
// comes, in chunks cut anywhere. Used on the thread that runs the program.
class FfmpegProgress {
public:
    // Takes a chunk of the feed; the output time in microseconds of every
    // complete "out_time_us" line in it goes to `take`.
    template <typename Take>
    void feed(const QByteArray& chunk, const Take& take)
    {
        carry_ += chunk;
        qsizetype from = 0;
        for (qsizetype end = carry_.indexOf('\n'); end >= 0; end = carry_.indexOf('\n', from)) {
            const QByteArray line = carry_.sliced(from, end - from).trimmed();
            from = end + 1;
            if (!line.startsWith("out_time_us="))
                continue;
            bool number = false;
            const qint64 microseconds = line.sliced(12).toLongLong(&number);
            if (number)
                take(microseconds);
        }
        carry_.remove(0, from);
    }

private:
    QByteArray carry_;
};

} // namespace tarnwick::MediaConvert
