#pragma once

#include "checks/preflight/ComplianceEngine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

// What one rule group of the compliance engine finds, for the check tests.
namespace tarnwick::test {

// The findings `group` (a call such as checkVideo on the engine) appends
// for `set` under the profile written as `profile`; each must lie in
// `section`.
template <typename Group>
QList<Preflight::Item> groupFindings(const Preflight::Measurements& set, const QByteArray& profile,
                                     Preflight::Section section, Group group)
{
    ComplianceEngine engine{set, PreflightProfile::fromJson(profile).normalized(), {}};
    group(engine);
    for (const Preflight::Item& item : engine.items)
        EXPECT_EQ(item.section, section) << item.code.toStdString();
    return engine.items;
}

// The one finding whose `field` is `text`; none when there is none.
inline std::optional<Preflight::Item> onlyFinding(const QList<Preflight::Item>& items, QString Preflight::Item::*field,
                                                  const QString& text)
{
    std::optional<Preflight::Item> found;
    for (const Preflight::Item& item : items) {
        if (item.*field == text) {
            EXPECT_FALSE(found) << "two findings " << text.toStdString();
            found = item;
        }
    }
    return found;
}

} // namespace tarnwick::test
