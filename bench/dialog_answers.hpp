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
// The next Open or Save As dialog gets `path` typed, then, once it has been
// up with the keyboard a moment, Return as real input (XTest, SendInput);
// LastReturnTime tells when it was sent.
void AnswerNextFileDialogWithReturn(std::string path);
double LastReturnTime();
// When the last answered dialog gave its answer to the program, in
// bench::MonotonicSeconds, and the CPU seconds the process had used by then.
double LastAnswerTime();
double LastAnswerCpu();
// How long the last dialog took from the confirmation to giving its answer:
// a file chooser checks the picked name first.
double LastAnswerCheckSeconds();

}  // namespace bench
