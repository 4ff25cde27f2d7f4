#pragma once

#include "platform/files/FileSystemFaults.h"

#include <QFile>
#include <QString>

#include <atomic>

namespace tarnwick::test {

// Another program takes the name a writer chose before the writer's own
// file reaches it: at the first rename, `path` is made holding
// "someone else's".
class NameTakenMeanwhile : public FileSystemFaults {
public:
    explicit NameTakenMeanwhile(QString path) : path_(std::move(path)) {}
    int error(Call call, const QString&) override
    {
        if (call == Call::rename && !taken_.exchange(true)) {
            QFile other(path_);
            if (other.open(QIODevice::NewOnly))
                other.write("someone else's");
        }
        return 0;
    }

private:
    QString path_;
    std::atomic<bool> taken_ = false;
};

} // namespace tarnwick::test
