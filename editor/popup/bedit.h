// The box editor: one field of a form edited in a small bordered editor laid over it.
#ifndef VARN_EDITOR_BEDIT_H
#define VARN_EDITOR_BEDIT_H

#include "editor/fields/ffuncs.h"

class Sed;

// The box's field kind: key function bedit_fkey, 8-bit string variables.
extern field_funcs_struct bedit_funcs;
void bedit_fkey(Sed* s);

// Box-edits the current field for action 3 (start empty), 4 (start with the
// key's character) or 5 (the field's text); 0 and 1 answer 1 at once.
// Answers 6 when the field was changed, 1 when not, 0 when no box opened.
int bedit_doedit(Sed* s, int action, int key, int (*special)(Sed*, int));
// A special-move hook: moves with bedit_domove, box-edits on its other answers.
// Fields named "^..." or "!..." are not box-edited (0).
int bedit_SpecialHook(Sed* s, int key);

#endif
