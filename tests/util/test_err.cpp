// Fatal error reporter through the hook: message texts by module.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "util/err.h"

namespace {

// Checks the texts err_Fatal builds from module, number and extra, and how it calls a hook made of
// an object and a member function. The hooks here throw Raised with the text, so control leaves
// err_Fatal and lands in Raise, which hands the text back to the test for comparison. A hook stays
// set until it is replaced or cleared, so the fixture clears it after each test. The longest text
// is checked through err_Format, without a hook.
struct Raised : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The hook leaves err_Fatal by throwing, before the message box.
struct Catcher {
    std::string last;
    int calls = 0;
    void OnFatal(const char* text)
    {
        last = text;
        calls++;
        throw Raised(text);
    }
};

// A hook object that is a second, polymorphic base: the member call must
// adjust the object pointer and dispatch virtually.
struct Other {
    virtual ~Other() = default;
    int pad = 1;
};
struct HookBase {
    virtual ~HookBase() = default;
    virtual void OnFatal(const char* text) { throw Raised(std::string("base ") + text); }
};
struct Derived : Other, HookBase {
    void OnFatal(const char* text) override { throw Raised(std::string("derived ") + text); }
};

// Answers the text the hook threw, or "returned" if err_Fatal came back to its caller, which
// matches no expected text.
std::string Raise(int module, int number, int extra)
{
    try {
        err_Fatal(module, number, extra);
    } catch (const Raised& e) {
        return e.what();
    }
    return "returned";
}

class ErrFatal : public ::testing::Test {
protected:
    // The hooked objects are locals of the test bodies and gone by now, so a hook left set would
    // point at a dead object.
    void TearDown() override { err_SetHook<Catcher>(nullptr, nullptr); }
};

TEST_F(ErrFatal, MessageTexts)
{
    Catcher c;
    err_SetHook(&c, &Catcher::OnFatal);
    struct Case { int module, number, extra; const char* text; };
    const Case cases[] = {
        {0, 1004, 0, "VESK: Error Number 1004."},
        {0, 1001, 5, "VESK: Error Number 1001."},  // extra unused outside module 1
        {1, 61, 0, "PELL: Error Number 61."},
        {1, 61, 3, "PELL: Error Number 61 in menu_Printf() 3."},
        {1, 180, -2, "PELL: Error Number 180 in menu_Printf() -2."},
        {7, 12, 0, "QZ: Error 12 in module 7."},
        {-1, 5, 9, "QZ: Error 5 in module -1."},
        {2, -2147483647 - 1, 0, "QZ: Error -2147483648 in module 2."},
    };
    int n = 0;
    for (const Case& k : cases) {
        EXPECT_EQ(Raise(k.module, k.number, k.extra), k.text);
        EXPECT_EQ(c.last, k.text);
        EXPECT_EQ(c.calls, ++n);
    }
}

TEST_F(ErrFatal, LongestTextFitsBuffer)
{
    char buf[100];
    // INT_MIN prints as 11 characters, the longest an int can give; twice that plus 38 fixed
    // characters makes 60, or 61 with the terminator.
    err_Format(buf, sizeof buf, 1, -2147483647 - 1, -2147483647 - 1);
    EXPECT_STREQ(buf, "PELL: Error Number -2147483648 in menu_Printf() -2147483648.");
}

TEST_F(ErrFatal, HookOnDerivedObjectDispatchesVirtually)
{
    Derived d;
    err_SetHook<HookBase>(&d, &HookBase::OnFatal);
    EXPECT_EQ(Raise(0, 1023, 0), "derived VESK: Error Number 1023.");
    HookBase b;
    err_SetHook(&b, &HookBase::OnFatal);
    EXPECT_EQ(Raise(0, 1024, 0), "base VESK: Error Number 1024.");
}

TEST_F(ErrFatal, LaterHookReplacesEarlier)
{
    Catcher a, b;
    err_SetHook(&a, &Catcher::OnFatal);
    err_SetHook(&b, &Catcher::OnFatal);
    Raise(0, 1025, 0);
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(b.last, "VESK: Error Number 1025.");
}

}  // namespace
