// Locale record: yes/no words, separators and prompt texts of the interface.
#ifndef VARN_UTIL_OCOUNTRY_H
#define VARN_UTIL_OCOUNTRY_H

struct _ocountry {
    char* yes;              // "Yes"
    char* no;               // "No"
    void* spare1;           // unused
    void* spare2;           // unused
    char decimal;           // decimal point, '.'
    char thousands;         // thousands separator, ','
    char* invalid_entry;    // "Invalid Entry"
    char* help_prompt;      // leave-help prompt of help screens
    char* leave_prompt;     // "Press Escape"
    char* cancel;           // "Cancel"
    wchar_t* wyes;          // L"Yes"
    wchar_t* wno;           // L"No"
    wchar_t* wcancel;       // L"Cancel"
    wchar_t* wok;           // L"Ok"
};

// Writable: the number-text functions read the separators at every call.
extern _ocountry ocountry;

#endif
