// Showing, hiding and locking one field of a screen editor by number.
#pragma once
class Sed;

// Hidden and skipped by navigation.
void scr_HideField(Sed* s, int n);
void scr_ShowField(Sed* s, int n);
// Hidden or shown only; the protected flag stays.
void scr_SetFieldVisible(Sed* s, int n, bool visible);
// The protected flag only.
void scr_SetFieldLocked(Sed* s, int n, bool locked);
