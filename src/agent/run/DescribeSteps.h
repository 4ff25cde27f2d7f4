#pragma once

namespace tarnwick::Agent {

class StepBranches;

// The run's branch of describe: each input, in order, is read by the
// summarizer when the document index takes its text and it is no picture
// (the seer stands in when it can look at it and the summarizer is absent
// or says nothing), else looked at by the seer. One progress text per
// item ("Reading 2 of 5: offer.pdf", "Looking at 1 of 3: beach.jpg"), one
// awaited answer at a time; an answer becomes a description in the
// report, no answer the item's failure ("no text to read", "the model
// couldn't look at it"). The inputs, described or not, become the result
// and are handed on; the line counts every description of the run so far
// ("Described 4 items"). Changes no file.
void addDescribeBranches(StepBranches& table);

} // namespace tarnwick::Agent
