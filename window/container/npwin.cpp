// Npwin: construction and its maker.
#include "window/container/npwin.h"
#include <new>

Npwin::Maker Npwin::Factory;

Npwin::Npwin() { flags &= ~WF_CHARSIZE; }

Win* Npwin::Maker::create() { return new (std::nothrow) Npwin; }
