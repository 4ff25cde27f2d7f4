#pragma once

#include "platform/Error.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// A video turned into a storyboard folder beside it: a JPEG still for each
// chosen moment (one from every shot the coarse detector finds, more from
// long shots), "storyboard.txt" with a description of every still when a
// describer is given, and "storyboard.jpg", the contact sheet.
namespace tarnwick::Storyboard {

// "Couldn't take frames from “<name>”."
class ConvertError : public Error {
public:
    static ConvertError failed(const QString& name);

private:
    using Error::Error;
};

// Describes one written still; none when it has nothing to say.
using Describer = std::function<QCoro::Task<std::optional<QString>>(QUrl still)>;

struct Made {
    QUrl folder;
    QList<QUrl> files;  // the sheet (when made), the stills in time order, the text (when written)
    std::optional<qint64> shots;  // as many as the detector found; none when it found no list
};

// Makes the storyboard of `video` in a new folder "<name> — storyboard"
// ("… 2", "… 3" when taken) inside `parent`, which is made when missing.
// `count` stills, or automatically with 0 or less. Each still is written
// as soon as it is taken, and only a copy of at most 960 px is kept for the
// sheet. The describer is asked one still at a time, on the calling
// thread; the reading, writing and drawing run on the work pool. Throws
// ConvertError when the duration cannot be read or no still can be taken
// (no folder is made then), ImageConvert::ConvertError when a JPEG cannot
// be encoded and PosixError when a folder or file cannot be written; what
// was written before a failure stays.
QCoro::Task<Made> make(QUrl video, qint64 count, QUrl parent, Describer describer);

// The sheet's title: "clip.mov · 3 shots", "… · 3 shots, 5 frames" when
// the shots were counted automatically and more frames taken, else
// "… · 4 frames".
QString title(const QString& videoName, qint64 wanted, const std::optional<qint64>& shots, qint64 frames);

// "storyboard.txt": per still its number, its time code and its
// description, two spaces apart, one line each.
QString captionText(const QList<double>& times, const QStringList& captions);

} // namespace tarnwick::Storyboard
