// Symbol lists, 8-bit and wide through one set of typed tests; a model of the
// list (std::map) is the oracle for order, places and handles.
#include <gtest/gtest.h>
#include <string.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "util/omalloc.h"
#include "util/oslist.h"

namespace {

// Runs the 8-bit and the wide symbol list through the same tests. Narrow and Wide give both C
// interfaces one set of static names, and the Oslist fixture opens a list for each test and closes
// it afterwards. A symbol goes in through SetSym, which answers a handle; the handle leads to
// symbol and data, while FindAlpha and GetAlphaHandle work with alphabetical places. Handles stay
// fixed while places shift as symbols come and go. A random test checks all this against a
// std::map, and the last tests make single allocations fail through omalloc_FailNth.
struct Narrow {
    using C = char;
    using L = oslist_struct;
    using S = std::string;
    static S Str(const char* s) { return S(s); }
    static L* Open(int n, int d) { return oslist_Open(n, d); }
    static void Close(L* l) { oslist_Close(l); }
    static int SetSym(L* l, const C* s, void* d) { return oslist_SetSym(l, s, d); }
    static int FindAlpha(L* l, const C* s, int* p) { return oslist_FindAlpha(l, s, p); }
    static int FindHandle(L* l, const C* s) { return oslist_FindHandle(l, s); }
    static C* GetSym(L* l, int h) { return oslist_GetSym(l, h); }
    static void* GetData(L* l, int h) { return oslist_GetData(l, h); }
    static void SetData(L* l, int h, void* d) { oslist_SetData(l, h, d); }
    static int GetAlphaHandle(L* l, int i) { return oslist_GetAlphaHandle(l, i); }
    static int GetSize(L* l) { return oslist_GetSize(l); }
    static int Delete(L* l, int h) { return oslist_Delete(l, h); }
};

// Has the same member names as Narrow, so a test body compiles unchanged for either list. A name
// added to one must be added to the other.
struct Wide {
    using C = wchar_t;
    using L = oslistw_struct;
    using S = std::wstring;
    static S Str(const char* s)
    {
        S w;
        // Going through unsigned char keeps byte 0xE9 as code 0x00E9; a signed char would be
        // extended to 0xFFE9.
        for (; *s; s++)
            w += (wchar_t)(unsigned char)*s;
        return w;
    }
    static L* Open(int n, int d) { return oslistw_Open(n, d); }
    static void Close(L* l) { oslistw_Close(l); }
    static int SetSym(L* l, const C* s, void* d) { return oslistw_SetSym(l, s, d); }
    static int FindAlpha(L* l, const C* s, int* p) { return oslistw_FindAlpha(l, s, p); }
    static int FindHandle(L* l, const C* s) { return oslistw_FindHandle(l, s); }
    static C* GetSym(L* l, int h) { return oslistw_GetSym(l, h); }
    static void* GetData(L* l, int h) { return oslistw_GetData(l, h); }
    static void SetData(L* l, int h, void* d) { oslistw_SetData(l, h, d); }
    static int GetAlphaHandle(L* l, int i) { return oslistw_GetAlphaHandle(l, i); }
    static int GetSize(L* l) { return oslistw_GetSize(l); }
    static int Delete(L* l, int h) { return oslistw_Delete(l, h); }
};

// T is Narrow or Wide. Members need this-> in the test bodies, because the base class depends on
// the type parameter.
template <class T>
class Oslist : public ::testing::Test {
protected:
    using S = typename T::S;
    // If the open fails, the assertion skips the test body, but TearDown still runs and hands
    // Close a null list.
    void SetUp() override { l = T::Open(4, 8); ASSERT_NE(l, nullptr); }
    void TearDown() override { T::Close(l); }
    // Passes the address of its own parameter, so the data read back later must be the list's copy
    // of the 8 bytes. Answers the handle, or -1 when refused.
    int Add(const char* s, long long v)
    {
        S sym = T::Str(s);
        return T::SetSym(l, sym.c_str(), &v);
    }
    // Only for live handles: GetData answers null for a bad one, and this reads through it
    // unchecked. Sym has the same condition.
    long long Data(int h) { return *(long long*)T::GetData(l, h); }
    S Sym(int h) { return S(T::GetSym(l, h)); }
    typename T::L* l = nullptr;
};

using Kinds = ::testing::Types<Narrow, Wide>;
TYPED_TEST_SUITE(Oslist, Kinds);

TYPED_TEST(Oslist, AddFindAndOrder)
{
    using T = TypeParam;
    const char* syms[] = {"mid", "Zeta", "alpha", "beta", "a", "A", "\xe9t\xe9", "zz"};
    std::vector<int> handles;
    for (int i = 0; i < 8; i++)
        handles.push_back(this->Add(syms[i], 100 + i));
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(handles[i], i) << syms[i];  // fresh handles in order
    EXPECT_EQ(T::GetSize(this->l), 8);
    // Byte/unit order: upper case first, 0xE9 after every ASCII letter.
    const char* sorted[] = {"A", "Zeta", "a", "alpha", "beta", "mid", "zz", "\xe9t\xe9"};
    for (int i = 0; i < 8; i++) {
        int h = T::GetAlphaHandle(this->l, i);
        EXPECT_EQ(this->Sym(h), T::Str(sorted[i])) << i;
    }
    // One place past the end and a negative place both answer -1.
    EXPECT_EQ(T::GetAlphaHandle(this->l, 8), -1);
    EXPECT_EQ(T::GetAlphaHandle(this->l, -1), -1);
    for (int i = 0; i < 8; i++) {
        typename T::S s = T::Str(syms[i]);
        EXPECT_EQ(T::FindHandle(this->l, s.c_str()), i);
        EXPECT_EQ(this->Data(i), 100 + i);
    }
    // "b" sorts after "alpha" and before "beta", so it is absent but has a definite insertion
    // place.
    typename T::S missing = T::Str("b");
    EXPECT_EQ(T::FindHandle(this->l, missing.c_str()), -1);
    int pos = -1;
    EXPECT_EQ(T::FindAlpha(this->l, missing.c_str(), &pos), 0);
    EXPECT_EQ(pos, 4);  // between "alpha" and "beta"
}

TYPED_TEST(Oslist, ExistingSymbolKeepsHandleAndReplacesData)
{
    using T = TypeParam;
    int h = this->Add("name", 1);
    this->Add("other", 2);
    EXPECT_EQ(this->Add("name", 99), h);
    EXPECT_EQ(this->Data(h), 99);
    EXPECT_EQ(T::GetSize(this->l), 2);
    typename T::S s = T::Str("name");
    // A null data pointer makes SetSym a plain lookup for a symbol already present.
    EXPECT_EQ(T::SetSym(this->l, s.c_str(), nullptr), h);  // null data: nothing changes
    EXPECT_EQ(this->Data(h), 99);
    long long v = 5;
    T::SetData(this->l, h, &v);
    EXPECT_EQ(this->Data(h), 5);
}

TYPED_TEST(Oslist, RefusedSymbols)
{
    using T = TypeParam;
    long long v = 1;
    typename T::S empty = T::Str(""), s = T::Str("x");
    // A null list, a null symbol and an empty symbol are each refused with -1, and the size check
    // below shows that no entry was left behind.
    EXPECT_EQ(T::SetSym(nullptr, s.c_str(), &v), -1);
    EXPECT_EQ(T::SetSym(this->l, nullptr, &v), -1);
    EXPECT_EQ(T::SetSym(this->l, empty.c_str(), &v), -1);
    EXPECT_EQ(T::GetSize(this->l), 0);
    EXPECT_EQ(T::GetSize(nullptr), -1);
    EXPECT_EQ(T::FindHandle(nullptr, s.c_str()), -1);
    EXPECT_EQ(T::GetAlphaHandle(nullptr, 0), -1);
}

TYPED_TEST(Oslist, BadHandles)
{
    using T = TypeParam;
    int h = this->Add("one", 1);
    this->Add("two", 2);
    ASSERT_EQ(T::Delete(this->l, h), 1);
    long long v = 9;
    // Covers negative handles, the freed handle h, and 2, 3 and 1000, which were never given out.
    // Handle 1 stays live throughout, so Delete keeps answering 1.
    for (int bad : {-1, -5, h, 2, 3, 1000}) {
        EXPECT_EQ(T::GetSym(this->l, bad), nullptr) << bad;
        EXPECT_EQ(T::GetData(this->l, bad), nullptr) << bad;
        T::SetData(this->l, bad, &v);  // ignored
        EXPECT_EQ(T::Delete(this->l, bad), 1) << bad;
    }
    EXPECT_EQ(T::GetSize(this->l), 1);
    EXPECT_EQ(T::GetSym(nullptr, 0), nullptr);
    EXPECT_EQ(T::GetData(nullptr, 0), nullptr);
    EXPECT_EQ(T::Delete(nullptr, 0), 1);
    T::SetData(this->l, 1, nullptr);  // null data ignored
    EXPECT_EQ(this->Data(1), 2);
}

// Delete answers 0 only when it removes the last entry; otherwise it answers 1, also when there
// was nothing to remove. Freed handles are given out again last in, first out, before any new
// number is used.
TYPED_TEST(Oslist, DeleteResultAndHandleReuse)
{
    using T = TypeParam;
    EXPECT_EQ(this->Add("c0", 0), 0);
    EXPECT_EQ(this->Add("c1", 1), 1);
    EXPECT_EQ(this->Add("c2", 2), 2);
    // Freeing 2 and then 1 leaves 1 on top, so the next three symbols get 1, 2 and then the fresh
    // handle 3.
    EXPECT_EQ(T::Delete(this->l, 2), 1);
    EXPECT_EQ(T::Delete(this->l, 1), 1);
    EXPECT_EQ(this->Add("n1", 11), 1);  // most recently freed first
    EXPECT_EQ(this->Add("n2", 12), 2);
    EXPECT_EQ(this->Add("n3", 13), 3);
    EXPECT_EQ(this->Sym(1), T::Str("n1"));
    EXPECT_EQ(this->Data(2), 12);
    for (int h : {0, 1, 2})
        EXPECT_EQ(T::Delete(this->l, h), 1);
    EXPECT_EQ(T::Delete(this->l, 3), 0);  // the last one
    EXPECT_EQ(T::GetSize(this->l), 0);
    EXPECT_EQ(T::Delete(this->l, 3), 1);  // nothing removed
}

TYPED_TEST(Oslist, FindAlphaEdges)
{
    using T = TypeParam;
    typename T::S a = T::Str("a"), z = T::Str("zzz"), b = T::Str("b");
    int pos = -1;
    // In an empty list an absent symbol belongs at place 0.
    EXPECT_EQ(T::FindAlpha(this->l, a.c_str(), &pos), 0);
    EXPECT_EQ(pos, 0);
    this->Add("b", 0);
    this->Add("c", 0);
    this->Add("d", 0);
    // A symbol after all others gets the list size as its place, one past the last entry.
    EXPECT_EQ(T::FindAlpha(this->l, z.c_str(), &pos), 0);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(T::FindAlpha(this->l, a.c_str(), &pos), 0);
    EXPECT_EQ(pos, 0);
    // The result tells a hit from a miss; place 0 alone does not, since the absent "a" had it as
    // well.
    EXPECT_EQ(T::FindAlpha(this->l, b.c_str(), &pos), 1);
    EXPECT_EQ(pos, 0);
}

TYPED_TEST(Oslist, LongSymbolsAreCutTo191)
{
    using T = TypeParam;
    std::string longsym;
    for (int i = 0; i < 300; i++)
        longsym += (char)('a' + i % 26);
    // The longest text an entry keeps; SetSym drops what follows it.
    std::string cut = longsym.substr(0, 191);
    int h = this->Add(longsym.c_str(), 7);
    ASSERT_GE(h, 0);
    EXPECT_EQ(this->Sym(h), T::Str(cut.c_str()));
    typename T::S wl = T::Str(longsym.c_str()), wc = T::Str(cut.c_str());
    EXPECT_EQ(T::FindHandle(this->l, wc.c_str()), h);
    // A search compares the full text it is given, so the uncut symbol is not found although
    // SetSym stored its first 191 characters.
    EXPECT_EQ(T::FindHandle(this->l, wl.c_str()), -1);
    // The same long symbol again is the same entry, not a second one.
    EXPECT_EQ(this->Add(longsym.c_str(), 8), h);
    EXPECT_EQ(T::GetSize(this->l), 1);
    EXPECT_EQ(this->Data(h), 8);
    // So is any symbol with the same first 191 characters.
    EXPECT_EQ(this->Add((cut + "XYZ").c_str(), 9), h);
    EXPECT_EQ(this->Add(cut.c_str(), 10), h);
    EXPECT_EQ(T::GetSize(this->l), 1);
    EXPECT_EQ(this->Data(h), 10);
    // 191 characters exactly are kept whole; 190 is a different symbol.
    EXPECT_NE(this->Add(cut.substr(0, 190).c_str(), 11), h);
    EXPECT_EQ(T::GetSize(this->l), 2);
    EXPECT_EQ(T::Delete(this->l, h), 1);
    EXPECT_EQ(T::FindHandle(this->l, wc.c_str()), -1);
}

TYPED_TEST(Oslist, EntriesNeverMove)
{
    using T = TypeParam;
    int h = this->Add("keep", 1234);
    typename T::C* sym = T::GetSym(this->l, h);
    void* data = T::GetData(this->l, h);
    // Measured in bytes, so the offset is the data size of 8 for both character widths.
    EXPECT_EQ((char*)sym, (char*)data + 8);  // symbol behind the data
    char buf[16];
    // Enough symbols to outgrow the 4 places asked for at the open many times over. Callers may
    // hold on to symbol and data pointers, so growth must not move an entry's own block.
    for (int i = 0; i < 500; i++) {
        snprintf(buf, sizeof buf, "s%03d", i);
        ASSERT_GE(this->Add(buf, i), 0);
    }
    EXPECT_EQ(T::GetSym(this->l, h), sym);
    EXPECT_EQ(T::GetData(this->l, h), data);
    EXPECT_EQ(this->Data(h), 1234);
}

TYPED_TEST(Oslist, ZeroDataSize)
{
    using T = TypeParam;
    typename T::L* l0 = T::Open(1, 0);
    ASSERT_NE(l0, nullptr);
    typename T::S a = T::Str("abc"), b = T::Str("abd");
    long long v = 3;
    // With data size 0 nothing of v is kept, but the symbol is still accepted.
    EXPECT_EQ(T::SetSym(l0, a.c_str(), &v), 0);
    EXPECT_EQ(T::SetSym(l0, b.c_str(), nullptr), 1);
    EXPECT_EQ(typename T::S(T::GetSym(l0, 1)), b);
    // No data bytes lie in front of the symbol, so both pointers give the same address.
    EXPECT_EQ((void*)T::GetSym(l0, 0), T::GetData(l0, 0));
    T::Close(l0);
    T::Close(nullptr);
}

// Random adds, replacements and deletes against a model: alphabetical order,
// every search place, handle reuse and data.
TYPED_TEST(Oslist, RandomOperationsMatchModel)
{
    using T = TypeParam;
    using S = typename T::S;
    // A fixed seed repeats the same sequence in each run, so a failing step can be reproduced.
    std::mt19937 rng(12345);
    // std::string compares its characters as unsigned, so the map puts 0xE9 after the letters just
    // as the list does.
    std::map<S, std::pair<int, long long>> model;  // symbol -> handle, data
    std::vector<int> freed;                         // stack of freed handles
    int next = 0;
    const char letters[] = "abcAB\xe9";
    auto randsym = [&] {
        std::string s;
        // One to three of six letters give only 6 + 36 + 216 = 258 symbols, so 3000 steps often
        // meet one that is already present.
        int n = 1 + rng() % 3;
        // The array has seven elements with its terminator; % 6 keeps the terminator out of the
        // symbols.
        for (int i = 0; i < n; i++)
            s += letters[rng() % 6];
        return s;
    };
    for (int step = 0; step < 3000; step++) {
        std::string s8 = randsym();
        S s = T::Str(s8.c_str());
        // About two steps in three add or replace and the rest delete, so the list fills up while
        // freed handles keep being reused.
        if (rng() % 3 != 0) {
            long long v = step;
            int h = T::SetSym(this->l, s.c_str(), &v);
            auto it = model.find(s);
            if (it != model.end()) {
                ASSERT_EQ(h, it->second.first);
                it->second.second = v;
            } else {
                // The expected handle is the one freed last, or the next unused number when none
                // is free. With 4 and then 7 freed, the next new symbol gets 7.
                int want = next;
                if (!freed.empty()) {
                    want = freed.back();
                    freed.pop_back();
                } else {
                    next++;
                }
                ASSERT_EQ(h, want) << "step " << step;
                model[s] = {h, v};
            }
        } else {
            auto it = model.find(s);
            if (it == model.end())
                continue;
            int h = it->second.first;
            model.erase(it);
            freed.push_back(h);
            // The model has already dropped the symbol, so an empty model means that this call
            // removes the last entry.
            ASSERT_EQ(T::Delete(this->l, h), model.empty() ? 0 : 1);
        }
        ASSERT_EQ(T::GetSize(this->l), (int)model.size());
        // The full comparison walks the whole list, so it runs only on each 50th step; steps that
        // continue above skip it.
        if (step % 50 == 0) {
            int i = 0;
            for (auto& kv : model) {
                int h = T::GetAlphaHandle(this->l, i++);
                ASSERT_EQ(h, kv.second.first);
                ASSERT_EQ(S(T::GetSym(this->l, h)), kv.first);
                ASSERT_EQ(this->Data(h), kv.second.second);
            }
            // Every probe lands on the lower bound of the model.
            for (int p = 0; p < 40; p++) {
                std::string q8 = randsym();
                S q = T::Str(q8.c_str());
                int pos = -1;
                int found = T::FindAlpha(this->l, q.c_str(), &pos);
                // The first model symbol not below q: its own place if present, otherwise the
                // place where it would go in.
                auto lb = model.lower_bound(q);
                ASSERT_EQ(pos, (int)std::distance(model.begin(), lb)) << q8;
                ASSERT_EQ(found, lb != model.end() && lb->first == q ? 1 : 0);
            }
        }
    }
}

// Every list size from 0 to 70 and every place: the search walk finds each
// present symbol and the right insertion place for each absent one.
TYPED_TEST(Oslist, SearchPlacesForAllSizes)
{
    using T = TypeParam;
    for (int n = 0; n <= 70; n++) {
        typename T::L* l = T::Open(1, 0);
        ASSERT_NE(l, nullptr);
        char buf[16];
        for (int i = 0; i < n; i++) {
            // Three digits with leading zeros make text order equal number order; the largest key
            // tried is 141.
            snprintf(buf, sizeof buf, "k%03d", 2 * i + 1);  // odd keys present
            typename T::S s = T::Str(buf);
            ASSERT_GE(T::SetSym(l, s.c_str(), nullptr), 0);
        }
        // Tries present and absent keys alike, from one before the first to past the last.
        for (int k = 0; k <= 2 * n + 1; k++) {
            snprintf(buf, sizeof buf, "k%03d", k);
            typename T::S s = T::Str(buf);
            int pos = -1;
            int found = T::FindAlpha(l, s.c_str(), &pos);
            ASSERT_EQ(found, k % 2 == 1 && k < 2 * n ? 1 : 0) << n << " " << k;
            // k / 2 counts the odd numbers below k. With n = 3 the keys are 1, 3 and 5: 4 is
            // absent with place 2, 5 is found at place 2, and 7 is absent with place 3.
            ASSERT_EQ(pos, k / 2) << n << " " << k;
        }
        T::Close(l);
    }
}

// Each allocation of the open fails in turn (the list record, the entry array and the
// alphabetical array, their place blocks): no list, and the next open works.
TYPED_TEST(Oslist, OpenAllocationFailures)
{
    using T = TypeParam;
    const struct {
        // Tags 115 and 116 each come twice in one open, since both arrays have a record and a
        // place block; nth picks the first or the second array.
        int tag, nth;
    } rows[] = {{201, 1}, {115, 1}, {116, 1}, {115, 2}, {116, 2}};
    for (const auto& r : rows) {
        omalloc_lasttag = 0;
        omalloc_FailNth(r.tag, r.nth);
        EXPECT_EQ(T::Open(4, 8), nullptr) << r.tag << "/" << r.nth;
        EXPECT_EQ(omalloc_lasttag, r.tag);
        // Switches off a failure that was never reached, so that it cannot hit the open below or a
        // later row.
        omalloc_FailNth(r.tag, 0);
        typename T::L* l = T::Open(4, 8);
        EXPECT_NE(l, nullptr);
        T::Close(l);
    }
}

// A symbol whose block (202), entry growth or alphabetical growth (116) cannot be had
// answers -1 and leaves the list as it was.
TYPED_TEST(Oslist, SetSymAllocationFailures)
{
    using T = TypeParam;
    const struct {
        int tag, nth;
        int before;   // symbols added first
    } rows[] = {{202, 1, 0}, {116, 1, 0}, {116, 2, 0}, {202, 1, 4}, {116, 1, 4}, {116, 2, 4}};   // 4: both full
    for (const auto& r : rows) {
        typename T::L* l = T::Open(0, 8);   // no places yet: the first symbol grows both arrays
        ASSERT_NE(l, nullptr);
        long long v = 7;
        for (int i = 0; i < r.before; i++) {
            typename T::S s = T::Str(std::string(1, (char)('a' + i)).c_str());
            // The letters go in alphabetically, so handle and alphabetical place are both i, which
            // the checks after the failure rely on.
            ASSERT_EQ(T::SetSym(l, s.c_str(), &v), i);
        }
        typename T::S sym = T::Str("new");
        omalloc_lasttag = 0;
        omalloc_FailNth(r.tag, r.nth);
        int h = T::SetSym(l, sym.c_str(), &v);
        omalloc_FailNth(r.tag, 0);
        EXPECT_EQ(h, -1) << r.tag << "/" << r.nth << " after " << r.before;
        EXPECT_EQ(omalloc_lasttag, r.tag);
        EXPECT_EQ(T::GetSize(l), r.before);
        // Looks for a symbol left half added: the size could be right while the alphabetical order
        // already held it.
        EXPECT_EQ(T::FindHandle(l, sym.c_str()), -1);
        for (int i = 0; i < r.before; i++) {
            typename T::S s = T::Str(std::string(1, (char)('a' + i)).c_str());
            EXPECT_EQ(T::FindHandle(l, s.c_str()), i);
            EXPECT_EQ(T::GetAlphaHandle(l, i), i);
        }
        // The same symbol goes in once memory is there.
        EXPECT_EQ(T::SetSym(l, sym.c_str(), &v), r.before);
        EXPECT_EQ(T::GetSize(l), r.before + 1);
        T::Close(l);
    }
}

}  // namespace
