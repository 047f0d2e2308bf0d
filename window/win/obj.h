// Object model: Common (name, aux handler, class identity), Bob (parent link), makers, the name list.
#pragma once

struct sfile_struct;
class Common;

typedef int (*auxfunc)(Common* obj, int msg, void* in, void* out);
typedef int (*objreqfunc)(void* obj, int request, void* in, void* out);

// Aux messages of the window system.
enum {
    auxmsg_Attach = 1,
    auxmsg_Detach = 2,
    auxmsg_GetID = 4,
    auxmsg_GoBegin = 500,
    auxmsg_GoEnd = 501,
    auxmsg_MoveBegin = 502,
    auxmsg_SizeBegin = 503,
    auxmsg_BorderMouse = 504,
    auxmsg_Paint = 505,
    auxmsg_Shadow = 506,
    auxmsg_Go = 507,
    auxmsg_DispResize = 508,
    auxmsg_MoveEnd = 509,
    auxmsg_SizeEnd = 510,
    auxmsg_MaximizeBegin = 511,
    auxmsg_Key = 512,
    auxmsg_IconPlace = 513,
    auxmsg_IconifyBegin = 514,
    auxmsg_ChildGo = 515
};

// Class numbers.
enum {
    OBJID_BORDER = 500,
    OBJID_WIN = 600,
    OBJID_NPWIN = 604,
    OBJID_PMWIN = 605,
    OBJID_MSGWIN = 607,
    OBJID_USERWIN = 608,
    OBJID_SED = 610,
    OBJID_ICWIN = 650,
    OBJID_BOB = 700,
    OBJID_CHILDWIN = 708
};

class Common {
public:
    virtual ~Common();
    virtual const void* GetFactory() const = 0;
    virtual bool Who(int id) const = 0;
    virtual int GetID() const = 0;
    virtual bool Save(sfile_struct* f) const = 0;
    virtual bool Load(sfile_struct* f) = 0;

    void SetAux(auxfunc fn);
    int DoAux(int msg, void* in, void* out) { return aux ? aux(this, msg, in, out) : 1; }
    auxfunc GetAux() const { return aux; }
    int SetName(const char* name);
    void RemoveName();
    char* GetName() const;
    int GetNameHandle() const { return namehandle; }

protected:
    Common() {}
    int namehandle;
    auxfunc aux;
};

class Bob : public Common {
public:
    enum { DEPEND = 1u << 0, FIXED = 1u << 1 };
    ~Bob() override {}
    bool Who(int id) const override { return id == OBJID_BOB; }
    Bob* GetParent() const { return parent; }
    bool IsDepend() const { return (bobflags & DEPEND) != 0; }
    bool IsFixed() const { return (bobflags & FIXED) != 0; }
    void SetParent(Bob* p) { parent = p; }
    void SetDepend(bool on) { bobflags = on ? (bobflags | DEPEND) : (bobflags & ~DEPEND); }
    void SetFixed(bool on) { bobflags = on ? (bobflags | FIXED) : (bobflags & ~FIXED); }

protected:
    Bob() {}
    Bob* parent;
    unsigned bobflags;
};

Common* obj_Find(const char* name);
int obj_FindHandle(const char* name, Common** out);
int objreq_Null(void*, int, void*, void*);

// Ancestry over parent links (the window stack's queries use them).
Bob* bob_SearchAncestor(Bob* b, const Bob* target, int outer);
const Bob* bob_SearchAncestor(const Bob* b, const Bob* target, int outer);
Bob* bob_GetDependRoot(const Bob* b, int first);
int bob_IsSed(Bob* b);
int bob_IsChildwin(Bob* b);
// The object that holds b and b's place in it (a container's child number
// or an editor's field number); null and -1 when b has no such owner.
Bob* bob_GetOwner(Bob* b, int* n);
