// Key handlers that call a field's change callback (data slot 3) when its variable changed.
#ifndef VARN_EDITOR_NOTIFY_H
#define VARN_EDITOR_NOTIFY_H

class Sed;

// For an int variable: handles the key with hook(sed, field), stores the field and calls the callback on change.
void notify_fkey(Sed* s, void (*hook)(Sed*, int));
// The same for an 8-byte variable.
void notify_fkey64(Sed* s, void (*hook)(Sed*, int));
// For a narrow (wide) string variable: stores and calls back only when the text differs from the variable.
void notify_fkey_str(Sed* s, void (*hook)(Sed*));
void notify_fkey_strw(Sed* s, void (*hook)(Sed*));

#endif
