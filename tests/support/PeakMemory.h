#pragma once

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace tarnwick::test {

// The figure in kibibytes of a line of /proc/self/status ("VmRSS", "VmHWM",
// "VmSize"), in bytes; 0 when there is none.
inline qint64 processStatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.indexOf(':') == qsizetype(qstrlen(field)))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// The most resident memory this process has held since the watch began, as
// the kernel counts it (VmHWM), so a test can show that a large input never
// sat in memory whole. Starting a watch resets the kernel's mark.
class PeakMemory {
public:
    PeakMemory()
    {
#if !defined(__SANITIZE_ADDRESS__)
        // Qt would open the file to truncate it, which the kernel refuses.
        const int reset = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
        if (reset >= 0) {
            resetWorked_ = ::write(reset, "5", 1) == 1;
            ::close(reset);
        }
#endif
        start_ = peakBytes();
    }

    // How far the peak rose above the resident memory at the start.
    qint64 growth() const { return peakBytes() - start_; }
    // Whether the kernel let the mark be reset; without it `growth` is
    // meaningless. Never under the address sanitizer, whose quarantine keeps
    // freed memory resident.
    bool works() const { return resetWorked_; }

private:
    static qint64 peakBytes() { return processStatusBytes("VmHWM"); }

    bool resetWorked_ = false;
    qint64 start_ = 0;
};

} // namespace tarnwick::test
