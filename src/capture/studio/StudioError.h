#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::StudioRender {

// The studio's failures; the message is the user's sentence.
class StudioError : public Error {
public:
    enum class Kind { noVideo, failed, cancelled };

    // "“<name>” has no video track. Choose a screen recording or another video."
    static StudioError noVideo(const QString& name);
    // "The video could not be saved: <message> Try a smaller size or another
    // folder."; `message` is already the user's words.
    static StudioError failed(const QString& message);
    // "Stopped."
    static StudioError cancelled();

    Kind kind() const { return kind_; }
    // The file name or the message the sentence was made with.
    const QString& detail() const { return detail_; }

    friend bool operator==(const StudioError& a, const StudioError& b)
    {
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    StudioError(Kind kind, QString detail, const QString& message)
        : Error(message), kind_(kind), detail_(std::move(detail))
    {
    }

    Kind kind_;
    QString detail_;
};

} // namespace tarnwick::StudioRender
