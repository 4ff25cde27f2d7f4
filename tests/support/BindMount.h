#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace tarnwick::test {

// Mounts the folder `source` a second time at the existing folder `place`
// for the object's life: one folder at two paths that no link resolution
// brings together. Where mounting is refused, `mounted()` is false and the
// test skips.
class BindMount {
public:
    BindMount(const QString& source, const QString& place)
        : place_(QFile::encodeName(place))
        , mounted_(::mount(QFile::encodeName(source).constData(), place_.constData(), nullptr, MS_BIND,
                           nullptr)
                   == 0)
    {
    }
    ~BindMount()
    {
        if (mounted_)
            ::umount2(place_.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    QByteArray place_;
    bool mounted_;
};

} // namespace tarnwick::test
