// The GTK benchmarks' answers of an input box by real input, beside the
// answers of dialog_answers.hpp that every desktop has.
#pragma once

#include <string>

namespace bench {

// How a user answers an input box once the text is in: Enter, a click on OK
// (both sent as real input through XTest), or, for reference, the OK
// button's own keyboard activation, which GTK runs for Enter on a button.
enum class UserAnswer { EnterKey, ClickOnOk, ActivationOfOk };
// The next input box gets `text` and then the user's answer, once it has
// been up and focused a moment; LastUserActionTime tells when it was sent.
void AnswerNextInputBoxAsUser(std::string text, UserAnswer how);
double LastUserActionTime();

}  // namespace bench
