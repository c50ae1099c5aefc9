/* The input box dialog of the forms layer and its controls. */
#pragma once

#define IDD_INPUT_BOX 100
#define IDC_INPUT_PROMPT 101
#define IDC_INPUT_TEXT 102
