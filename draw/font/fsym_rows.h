// The named-font table's rows, changed in place by the fsym_ operations.
#pragma once
#include "draw/font/fsym.h"

extern fsym_font_spec fsym_rows[FSYM_ROWS + 1];
