/*
 * Wraps a plain enum in a small class so that a card can carry a title, be stored by a string and
 * serve as a hash key.
 */
#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>

namespace tarnwick {

// A card of the system-monitor panel, in the panel's order; stored by raw value.
class MonitorCard : public RawValueMembers<MonitorCard> {
public:
    enum Value { cpu, ram, gpu, storage, network, fans, sensors, battery, cores, processes };

    // Kept by hand beside the enum and the raw value table; a new card belongs in all three.
    static constexpr std::array<Value, 10> allCases{cpu, ram, gpu, storage, network, fans, sensors, battery, cores, processes};

    constexpr MonitorCard(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The name the settings show, localised.
    QString title() const;

private:
    Value value_;
};

template <>
struct RawValueTable<MonitorCard> {
    // These strings are what gets stored, so changing one cuts off values saved under it.
    static constexpr std::array<RawValue<MonitorCard>, 10> entries{{
        {MonitorCard::cpu, "cpu"},
        {MonitorCard::ram, "ram"},
        {MonitorCard::gpu, "gpu"},
        {MonitorCard::storage, "storage"},
        {MonitorCard::network, "network"},
        {MonitorCard::fans, "fans"},
        {MonitorCard::sensors, "sensors"},
        {MonitorCard::battery, "battery"},
        {MonitorCard::cores, "cores"},
        {MonitorCard::processes, "processes"},
    }};
};

inline size_t qHash(MonitorCard value, size_t seed = 0)
{
    // The global qHash is named outright because this overload hides it inside the namespace.
    return ::qHash(int(MonitorCard::Value(value)), seed);
}

} // namespace tarnwick
