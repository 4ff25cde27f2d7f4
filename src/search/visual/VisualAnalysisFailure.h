#pragma once

#include "platform/Error.h"

#include <QString>
#include <QUrl>

namespace tarnwick::VisualAnalysis {

// Why a file gave no visual record: its content cannot be read as what its
// name says (damaged, locked, no picture or frame in it), or it is seen
// only through a thumbnail that does not exist.
class Failure : public Error {
public:
    enum class Reason { corruptFile, noSuchFile };

    // The sentence names the file's last path component.
    Failure(Reason reason, const QUrl& file);

    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

} // namespace tarnwick::VisualAnalysis
