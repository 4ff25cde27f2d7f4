#pragma once

#include <QString>
#include <QtGlobal>

// The running processes as the system monitor lists them.
namespace tarnwick::ProcessList {

// One running process.
struct Entry {
    qint32 pid = 0;
    qint32 parent = 0;
    double cpu = 0;          // the CPU percentage ps reports
    qint64 memoryBytes = 0;  // resident size
    QString user;
    QString name;            // the short name
    QString command;         // the command it runs

    bool operator==(const Entry&) const = default;
};

} // namespace tarnwick::ProcessList
