// Turns the fatal reporter into an exception carrying the error text, for one test scope.
#pragma once
#include <stdexcept>
#include <string>
#include "util/err.h"

struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FatalCatcher {
    FatalCatcher() { err_SetHook(this, &FatalCatcher::OnFatal); }
    ~FatalCatcher() { err_SetHook<FatalCatcher>(nullptr, nullptr); }
    void OnFatal(const char* text) { throw FatalError(text); }
};

// The text of the fatal error f raises, or "" when it returns.
template <class F>
std::string fatal_text(F f)
{
    FatalCatcher c;
    try {
        f();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "";
}
