/*
 * Checks two functions behind the assistant's text field: returnAction, which picks what Return
 * does from the session's state and the typed text, and trimmedEntry, which turns that text into
 * an entry or nothing.
 */
#include "state/AssistantField.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::AssistantField;

namespace {

using Kind = VoiceSession::FieldState::Kind;

TEST(AssistantFieldTest, ReturnFollowsTheSessionAndWhetherAnythingIsTyped)
{
    // A set problem turns both plan kinds into a beep whatever is typed; without it planReady runs
    // and planNotRunnable submits.
    const struct {
        Kind kind;
        bool problem;
        ReturnAction empty;
        ReturnAction typed;
    } cases[] = {
        {Kind::idle, false, ReturnAction::ignore, ReturnAction::submit},
        {Kind::message, false, ReturnAction::ignore, ReturnAction::submit},
        {Kind::listening, false, ReturnAction::stopListening, ReturnAction::submit},
        {Kind::transcribingOrThinking, false, ReturnAction::ignore, ReturnAction::ignore},
        {Kind::running, false, ReturnAction::ignore, ReturnAction::ignore},
        {Kind::done, false, ReturnAction::reset, ReturnAction::reset},
        {Kind::planReady, true, ReturnAction::beep, ReturnAction::beep},
        {Kind::planNotRunnable, true, ReturnAction::beep, ReturnAction::beep},
        {Kind::planReady, false, ReturnAction::runPlan, ReturnAction::runPlan},
        {Kind::planNotRunnable, false, ReturnAction::submit, ReturnAction::submit},
    };
    for (const auto& step : cases) {
        const VoiceSession::FieldState state{step.kind, step.problem};
        // The row number printed on failure is the distance from the array's start, so the loop
        // has to bind by reference: a copy lies outside the array.
        const int row = int(&step - cases);
        // Blanks and line breaks alone count as nothing typed.
        EXPECT_EQ(returnAction(state, QString()), step.empty) << row;
        EXPECT_EQ(returnAction(state, QStringLiteral(" \n\t \r\n")), step.empty) << row;
        EXPECT_EQ(returnAction(state, QStringLiteral("  open downloads\n")), step.typed) << row;
    }
}

TEST(AssistantFieldTest, AnEntryIsTheTextWithoutItsOuterBlanks)
{
    EXPECT_EQ(trimmedEntry(QStringLiteral("\n  copy   this \t")), QStringLiteral("copy   this"));
    // U+2028, the line separator, counts as a blank too.
    EXPECT_EQ(trimmedEntry(QStringLiteral(" \u2028 \n")), std::nullopt);
    EXPECT_EQ(trimmedEntry(QString()), std::nullopt);
}

} // namespace
