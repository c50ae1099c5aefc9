// Answers the next modal dialog of this process from inside the main loop
// that runs it, as a user would, and notes when: the benchmarks time a
// command from the answer on, without the dialog's own showing.
#pragma once

#include <string>

namespace bench {

// The next input box gets `text` typed and OK.
void AnswerNextInputBox(std::string text);
// The next Open or Save As dialog gets `path` picked and confirmed.
void AnswerNextFileDialog(std::string path);
// When the last answered dialog gave its answer to the program, in
// bench::MonotonicSeconds, and the CPU seconds the process had used by then.
double LastAnswerTime();
double LastAnswerCpu();
// How long the last dialog took from the confirmation to giving its answer:
// a file chooser checks the picked name first.
double LastAnswerCheckSeconds();

// On GTK alone: how a user answers an input box once the text is in: Enter, a click on OK
// (both sent as real input through XTest), or, for reference, the OK
// button's own keyboard activation, which GTK runs for Enter on a button.
enum class UserAnswer { EnterKey, ClickOnOk, ActivationOfOk };
// The next input box gets `text` and then the user's answer, once it has
// been up and focused a moment; LastUserActionTime tells when it was sent.
void AnswerNextInputBoxAsUser(std::string text, UserAnswer how);
double LastUserActionTime();

}  // namespace bench
