// Common and Bob: the global name list, aux handler protocol, ancestry walks.
#include "window/win/obj.h"
#include <string.h>
#include "util/oslist.h"
#include "window/win/win.h"

namespace {
// Gives objects shared names, aux handlers and walks up their parents. The name list is opened by
// the first SetName; an entry holds the object that took the name last and a count of its holders,
// and each object keeps only the entry's handle. Walks follow GetParent and treat links marked by
// IsDepend specially.
struct objname_data {
    Common* obj;
    int count;
};

// Owner of the one name list; closes it at program exit.
struct ObjNameList {
    oslist_struct* list = nullptr;
    ~ObjNameList()
    {
        if (list)
            oslist_Close(list);
        list = nullptr;
    }
};
ObjNameList objnames;

objname_data* name_data(int h)
{
    return (objnames.list && h >= 0) ? (objname_data*)oslist_GetData(objnames.list, h) : nullptr;
}

int name_add(Common* obj, const char* name)
{
    objname_data d = {obj, 1};
    return oslist_SetSym(objnames.list, name, &d);
}
}  // namespace

Common::~Common()
{
    // The name goes first, so the handler gets Detach for an object that lookups by name no longer
    // return.
    RemoveName();
    if (aux) {
        auxfunc f = aux;
        f(this, auxmsg_Detach, nullptr, nullptr);
        aux = nullptr;
    }
}

// The old handler is still set while it gets Detach, and the new one is already set when it gets
// Attach. Passing the same function again sends it both.
void Common::SetAux(auxfunc fn)
{
    if (aux) {
        auxfunc old = aux;
        old(this, auxmsg_Detach, nullptr, nullptr);
        aux = nullptr;
    }
    if (fn) {
        aux = fn;
        fn(this, auxmsg_Attach, nullptr, nullptr);
    }
}

void Common::RemoveName()
{
    objname_data* d = name_data(namehandle);
    if (d) {
        if (d->count > 1) {
            // Other holders remain, so the entry stays but names no object until SetName fills it
            // again: after A and B take one name and A drops it, the count goes from 2 to 1 and
            // obj is null.
            d->obj = nullptr;
            d->count--;
        } else {
            oslist_Delete(objnames.list, namehandle);
        }
    }
    namehandle = -1;
}

int Common::SetName(const char* name)
{
    if (!name) {
        RemoveName();
        return -1;
    }
    if (!objnames.list) {
        objnames.list = oslist_Open(5, sizeof(objname_data));
        if (!objnames.list)
            return -1;
        namehandle = name_add(this, name);
        return namehandle;
    }
    int h = oslist_FindHandle(objnames.list, name);
    if (namehandle >= 0) {
        // Setting the name already held changes nothing, so one object is not counted twice.
        if (namehandle == h)
            return h;
        RemoveName();
    }
    objname_data* d = name_data(h);
    if (h >= 0 && d) {
        // The newest holder takes over the name: lookups now return it, not the earlier one.
        d->obj = this;
        d->count++;
        namehandle = h;
        return h;
    }
    namehandle = name_add(this, name);
    return namehandle;
}

char* Common::GetName() const
{
    if (namehandle < 0 || !objnames.list)
        return nullptr;
    return oslist_GetSym(objnames.list, namehandle);
}

// A valid handle can come with a null object, when a holder dropped a shared name; -1 means there
// is no such entry.
int obj_FindHandle(const char* name, Common** out)
{
    int h = (objnames.list && name) ? oslist_FindHandle(objnames.list, name) : -1;
    objname_data* d = name_data(h);
    if (out)
        *out = d ? d->obj : nullptr;
    return d ? h : -1;
}

Common* obj_Find(const char* name)
{
    Common* c;
    obj_FindHandle(name, &c);
    return c;
}

int objreq_Null(void*, int, void*, void*) { return 0; }

// Without outer, gives the topmost ancestor, or null if target is met on the way. With outer,
// gives the parent above the highest dependent link, or b if there is none; target then gives null
// only if it is b or lies above a dependent link. If b depends on p and p hangs independently
// under r, outer gives p and otherwise r.
const Bob* bob_SearchAncestor(const Bob* b, const Bob* target, int outer)
{
    if (!b)
        return nullptr;
    const Bob* dep = nullptr;
    const Bob* x = b;
    for (;;) {
        if (x == target) {
            if (!outer || dep || target == b)
                return nullptr;
        }
        const Bob* p = x->GetParent();
        if (!p)
            return outer ? (dep ? dep : b) : x;
        if (x->IsDepend())
            dep = p;
        x = p;
    }
}

Bob* bob_SearchAncestor(Bob* b, const Bob* target, int outer)
{
    return const_cast<Bob*>(bob_SearchAncestor(static_cast<const Bob*>(b), target, outer));
}

// With first set, the parent at the nearest dependent link, otherwise at the highest one; null,
// not b, when no link is dependent.
Bob* bob_GetDependRoot(const Bob* b, int first)
{
    Bob* found = nullptr;
    for (const Bob* x = b; x && x->GetParent(); x = x->GetParent()) {
        if (x->IsDepend()) {
            found = x->GetParent();
            if (first)
                break;
        }
    }
    return found;
}

int bob_IsSed(Bob* b) { return (b && b->Who(OBJID_SED)) ? 1 : 0; }
int bob_IsChildwin(Bob* b) { return (b && b->Who(OBJID_CHILDWIN)) ? 1 : 0; }

Bob* bob_GetOwner(Bob* b, int* n)
{
    // Without an owner the number is left as it was.
    if (!b)
        return nullptr;
    Bob* p = b->GetParent();
    if (!p || !p->Who(OBJID_WIN))
        return nullptr;
    // Stays -1 if GetChildNo sets no number, which callers can tell from a real place.
    int k = -1;
    static_cast<Win*>(p)->GetChildNo(b, &k);
    if (n)
        *n = k;
    return p;
}
