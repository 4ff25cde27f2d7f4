#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::MediaConvert {

// Why a media conversion failed; the message is the whole sentence, with the
// file name (the source's last path component) and other words put in
// without quotes.
class ConvertError : public Error {
public:
    enum class Reason { unreadable, unsupported, failed, noEncoder, noTool, foreignContainer, missing, cancelled };

    // "Tarnwick can’t open <name> — the file is damaged or still being written."
    static ConvertError unreadable(const QString& name);
    // "<name> can’t be saved in this format — ffmpeg refused this combination of codec and size."
    static ConvertError unsupported(const QString& name);
    // "<name>: <detail>"; the detail is already a sentence of its own and is
    // not looked up again.
    static ConvertError failed(const QString& name, const QString& detail);
    // "Tarnwick has no <format> encoder."
    static ConvertError noEncoder(const QString& format);
    // "<tool> is not installed — sudo apt install <tool>"; the Debian package
    // has the program's name.
    static ConvertError noTool(const QString& tool);
    // A container of foreignVideoExtensions that could not be read;
    // `extension` as the message shows it (upper case).
    static ConvertError foreignContainer(const QString& name, const QString& extension);
    // "<name> isn’t there any more — it was moved, renamed or deleted."
    static ConvertError missing(const QString& name);
    // "Cancelled."
    static ConvertError cancelled();

    Reason reason() const { return reason_; }

private:
    ConvertError(Reason reason, const QString& message) : Error(message), reason_(reason) {}
    Reason reason_;
};

} // namespace tarnwick::MediaConvert
