#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>

namespace tarnwick {

// An item of the system-monitor strip, in the strip's order; the settings
// keep the hidden ones by raw value.
class MonitorStripItem : public RawValueMembers<MonitorStripItem> {
public:
    enum Value { cpuGraph, netGraph, ram, ssd, netIn, netOut, cpuLoad, temperature };

    static constexpr std::array<Value, 8> allCases{cpuGraph, netGraph, ram, ssd, netIn, netOut, cpuLoad, temperature};

    constexpr MonitorStripItem(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The name the settings show, localised.
    QString title() const;

private:
    Value value_;
};

template <>
struct RawValueTable<MonitorStripItem> {
    static constexpr std::array<RawValue<MonitorStripItem>, 8> entries{{
        {MonitorStripItem::cpuGraph, "cpuGraph"},
        {MonitorStripItem::netGraph, "netGraph"},
        {MonitorStripItem::ram, "ram"},
        {MonitorStripItem::ssd, "ssd"},
        {MonitorStripItem::netIn, "netIn"},
        {MonitorStripItem::netOut, "netOut"},
        {MonitorStripItem::cpuLoad, "cpuLoad"},
        {MonitorStripItem::temperature, "temperature"},
    }};
};

inline size_t qHash(MonitorStripItem value, size_t seed = 0)
{
    return ::qHash(int(MonitorStripItem::Value(value)), seed);
}

} // namespace tarnwick
