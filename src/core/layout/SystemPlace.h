#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <array>

namespace tarnwick {

// The system folders the sidebar's system section can list; the hidden ones
// are kept as a list of raw values under `systemHidden`.
class SystemPlace : public RawValueMembers<SystemPlace> {
public:
    enum Value { applications, library, userLibrary, tmp, trash };

    static constexpr std::array<Value, 5> allCases{applications, library, userLibrary, tmp, trash};

    constexpr SystemPlace(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString label() const;
    // The folder, worked out on each call: the desktop's applications
    // (/usr/share/applications), shared data (/usr/share), the user's data
    // ($XDG_DATA_HOME), /tmp, and the files of the home Trash.
    QUrl url() const;

private:
    Value value_;
};

template <>
struct RawValueTable<SystemPlace> {
    static constexpr std::array<RawValue<SystemPlace>, 5> entries{{
        {SystemPlace::applications, "applications"},
        {SystemPlace::library, "library"},
        {SystemPlace::userLibrary, "userLibrary"},
        {SystemPlace::tmp, "tmp"},
        {SystemPlace::trash, "trash"},
    }};
};

inline size_t qHash(SystemPlace place, size_t seed = 0)
{
    return ::qHash(int(SystemPlace::Value(place)), seed);
}

} // namespace tarnwick
