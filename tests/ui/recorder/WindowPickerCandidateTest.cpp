/*
 * Checks the rule that decides whether a listed window may be picked, and the title it is offered
 * under, by passing hand-made entries to WindowPicker::candidate(). No window is opened: the
 * function gets an entry and our process id, and gives back a candidate or nothing.
 */
#include "ui/recorder/WindowPicker.h"

#include "platform/desktop/WindowList.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

constexpr std::uint32_t ownPid = 777;

// Builds an entry that passes every check, as its pid 31 differs from ownPid, so a case needs to
// change just the property it is about.
WindowListEntry window(QRect frame)
{
    WindowListEntry entry;
    entry.id = 0x1200007;
    entry.pid = 31;
    entry.frame = frame;
    entry.className = QStringLiteral("Editor");
    entry.name = QStringLiteral("Report");
    return entry;
}

TEST(WindowPickerCandidateTest, WindowsThatCannotBeRecordedAreNeverOffered)
{
    // The sizes and opacities stand on both sides of their limits: 59 wide is refused and 60
    // taken, 39 high refused and 40 taken, 0.05 refused and 0.06 taken. An entry without a process
    // id counts as someone else's.
    const struct {
        const char* what;
        WindowListEntry entry;
        bool offered;
    } cases[] = {
        {"an ordinary window", window({100, 50, 800, 600}), true},
        {"59 × 400", window({100, 50, 59, 400}), false},
        {"400 × 39", window({100, 50, 400, 39}), false},
        {"60 × 40", window({100, 50, 60, 40}), true},
        {"alpha 0.05", [] { auto e = window({100, 50, 800, 600}); e.alpha = 0.05; return e; }(), false},
        {"alpha 0.06", [] { auto e = window({100, 50, 800, 600}); e.alpha = 0.06; return e; }(), true},
        {"alpha 0", [] { auto e = window({100, 50, 800, 600}); e.alpha = 0.0; return e; }(), false},
        {"our own", [] { auto e = window({100, 50, 800, 600}); e.pid = ownPid; return e; }(), false},
        {"no process named", [] { auto e = window({100, 50, 800, 600}); e.pid.reset(); return e; }(), true},
        {"not an ordinary window", [] { auto e = window({100, 50, 800, 600}); e.ordinary = false; return e; }(), false},
        {"no id", [] { auto e = window({100, 50, 800, 600}); e.id = 0; return e; }(), false},
    };
    for (const auto& one : cases)
        EXPECT_EQ(WindowPicker::candidate(one.entry, ownPid).has_value(), one.offered) << one.what;
}

TEST(WindowPickerCandidateTest, TheTitleNamesTheApplicationAndTheWindow)
{
    const struct {
        // The window's name is left out when it is empty or repeats the owner. An empty owner with
        // a name keeps the dash, and "Window" stands in when both are empty.
        QString owner, name, title;
    } cases[] = {
        {"Editor", "Report", QStringLiteral("Editor — Report")},
        {"Editor", "Editor", "Editor"},
        {"Editor", "", "Editor"},
        {"", "Report", QStringLiteral(" — Report")},
        {"", "", "Window"},
    };
    for (const auto& one : cases) {
        WindowListEntry entry = window({100, 50, 800, 600});
        entry.className = one.owner;
        entry.name = one.name;
        const std::optional<WindowPicker::Candidate> candidate = WindowPicker::candidate(entry, ownPid);
        // Stops here without a candidate, as the lines below dereference it.
        ASSERT_TRUE(candidate);
        EXPECT_EQ(candidate->title, one.title) << one.owner.toStdString() << " / " << one.name.toStdString();
        EXPECT_EQ(candidate->id, 0x1200007u);
        EXPECT_EQ(candidate->frame, QRect(100, 50, 800, 600)) << "already top-left, kept as it is";
    }
}

} // namespace
} // namespace tarnwick
