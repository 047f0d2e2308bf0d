// The locale record with its default words and separators.
#include "util/ocountry.h"

namespace {
// Supplies the interface's default words and separators through one shared writable record. The
// texts are arrays, so they can be edited in place, within the length of each default.
char yes_word[] = "Yes";
char no_word[] = "No";
char invalid_text[] = "Invalid Entry";
char help_text[] = "Press Esc to leave help, Backspace for previous help screen.";
char leave_text[] = "Press Escape";
char cancel_word[] = "Cancel";
wchar_t wyes_word[] = L"Yes";
wchar_t wno_word[] = L"No";
wchar_t wcancel_word[] = L"Cancel";
wchar_t wok_word[] = L"Ok";
}  // namespace

_ocountry ocountry = {
    yes_word, no_word, nullptr, nullptr, '.', ',',
    invalid_text, help_text, leave_text, cancel_word,
    wyes_word, wno_word, wcancel_word, wok_word,
};
