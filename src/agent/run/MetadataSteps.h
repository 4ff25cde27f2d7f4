#pragma once

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

class StepBranches;
struct RunStep;

// The run's branches that change what the desktop keeps beside a file: its
// tags, its comment and its custom-field values. Quick work on the main
// thread, one file after another; no background task, no progress text and
// no stop check inside a step. A change counts, and is journalled for undo,
// only when it reads back; a file where it does not gets a failure line
// ("<name>: <what> didn't …") and the step goes on. Every step writes its
// summary line (the set_field step's early ends excepted) and never fails.
void addMetadataBranches(StepBranches& table);

// tag: each input lacking the step's tag gets it; "Tagged <n items> “Red”".
// untag: each input carrying it loses it; "Removed “Red” from <n items>".
// Names compare exactly, canonically equivalent forms as one. Both hand
// their whole input on; a tag that does not show, or does not go, when
// read back is "<name>: the tag didn't stick." / "…didn't come off.".
QCoro::Task<> tagStep(RunStep& in);
QCoro::Task<> untagStep(RunStep& in);

// auto_tag: the preview's proposed tags that each picture lacks are added
// (the inputs are not used); a picture gone since the preview, or a link,
// is passed over. Each added tag is read back: those that show are
// journalled, a picture counts when one shows, one that did not is
// "<name>: the tag didn't stick.". "Tagged <n items> by what they show";
// every planned picture is the result.
QCoro::Task<> autoTagStep(RunStep& in);

// comment: mode "clear" removes, "append" adds the text as a new line under
// the comment, any other mode replaces it; "<name>: the comment didn't
// stick." where the trimmed new comment does not read back.
// "Commented <n items>" / "Cleared the comments of <n items>"; the files
// confirmed are the result.
QCoro::Task<> commentStep(RunStep& in);

// set_field: the field of the preview's destination named like the step's
// field (letter case ignored), added as a text field to the folder's own
// list when missing ("New field “Client” in “Projects”"), gets the text on
// every input: "“Client” = “Approved” on <n items>". A list that does not
// read is never written over: "Couldn't read the fields of “Projects”."
// ends the step as a failed save does ("Couldn't save the fields of …"),
// handing on nothing and leaving the result and last tool alone.
QCoro::Task<> setFieldStep(RunStep& in);

} // namespace tarnwick::Agent
