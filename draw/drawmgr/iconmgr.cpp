// IconMgr: the icon table, the shared picture sheets with their use counts, and the static entry points.
#include <new>
#include <stdio.h>
#include <string.h>
#include "draw/drawmgr/iconmgr.h"
#include "draw/dmgr.h"
#include "draw/exepath.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"
#include "util/err.h"
#include "util/jarray.h"
#include "util/oslist.h"

// Maps icon numbers to boxes inside picture sheets and reads a sheet when an icon on it is first
// loaded. Registration stores only names and boxes: the file goes into the symbol list, its handle
// and the box into the icon array. A load goes from number to entry to handle to share record,
// where the use count decides between reading the file and handing out the picture already held. A
// successful load is to be balanced by one close. If either table could not be opened, ok stays 0
// and registrations, lookups and loads fail.
pmap_struct* const IconMgr::MARKER = (pmap_struct*)1;

// The instance pointer is kept in the current display manager record, not in a static of this
// class.
static inline IconMgr*& iconmgr_slot() { return *(IconMgr**)&curr_dmgrstruc.iconmgr; }

IconMgr::IconMgr() : pixmaps(nullptr), icons(nullptr), ok(0), defaults(0)
{
    pixmaps = oslist_Open(10, sizeof(pmap_share));
    icons = ja_Open(10, sizeof(icon_entry));
    ok = pixmaps && icons;
}

IconMgr::~IconMgr()
{
    if (pixmaps)
        _CloseAllPmaps();
    oslist_Close(pixmaps);
    ja_Close(icons);
    // An IconMgr built apart from Instance leaves the shared one in its slot.
    if (iconmgr_slot() == this)
        iconmgr_slot() = nullptr;
}

IconMgr* IconMgr::Existing() { return iconmgr_slot(); }

IconMgr* IconMgr::Instance()
{
    if (!iconmgr_slot()) {
        IconMgr* m = new (std::nothrow) IconMgr;
        if (!m)
            err_Fatal(ERR_MOD_WINDOW, ERR_ICONMGR_ALLOC, 0);
        iconmgr_slot() = m;
    }
    return iconmgr_slot();
}

void IconMgr::Destroy()
{
    delete iconmgr_slot();
    iconmgr_slot() = nullptr;
}

int IconMgr::FindPmap(const char* file) const
{
    if (!ok || !file)
        return -1;
    return oslist_FindHandle(pixmaps, file);
}

const IconMgr::pmap_share* IconMgr::Share(int handle) const
{
    return ok ? (const pmap_share*)oslist_GetData(pixmaps, handle) : nullptr;
}

int IconMgr::RegisterPmap(const char* file)
{
    if (!ok || !file)
        return -1;
    int h = oslist_FindHandle(pixmaps, file);
    if (h >= 0)
        return h;
    // A new file starts unloaded; a known one has returned above with its picture and count
    // untouched.
    pmap_share s = {nullptr, 0};
    return oslist_SetSym(pixmaps, file, &s);
}

pmap_struct* IconMgr::LoadPmap(const char* file, bool add)
{
    if (!ok)
        return nullptr;
    int h = add ? RegisterPmap(file) : FindPmap(file);
    return h < 0 ? nullptr : _LoadPmap(h);
}

pmap_struct* IconMgr::_LoadPmap(int handle)
{
    if (!ok)
        return nullptr;
    pmap_share* s = (pmap_share*)oslist_GetData(pixmaps, handle);
    if (!s)
        return nullptr;
    if (s->uses > 0) {
        if (s->uses != USES_FOREVER)
            s->uses++;
        return s->pmap;
    }
    const char* name = oslist_GetSym(pixmaps, handle);
    // The name "*" reads no file, yet its uses are counted like those of a picture.
    if (!strcmp(name, "*")) {
        s->uses = 1;
        s->pmap = MARKER;
        return MARKER;
    }
    FILE* f = fopen_in_exepath(name, "rb");
    if (!f)
        return nullptr;
    pmap_struct* pm = pmap_Load(f, pmap_filefptr);
    fclose(f);
    // A failed load leaves uses at 0, so the next request tries the file again.
    if (pm) {
        dig_PmapControl(PMC_IO6, pm, nullptr);
        s->pmap = pm;
        s->uses = 1;
    }
    return pm;
}

bool IconMgr::ClosePmap(int handle)
{
    if (!ok)
        return false;
    pmap_share* s = (pmap_share*)oslist_GetData(pixmaps, handle);
    if (!s || s->uses <= 0 || !s->pmap)
        return false;
    if (s->uses == USES_FOREVER)
        return true;
    // Two loads from one sheet make uses 2: the first close leaves 1, the second releases the
    // picture. MARKER is no real address and must not reach the release call.
    if (--s->uses == 0) {
        if (s->pmap != MARKER)
            dig_PmapControl(PMC_CLOSE, s->pmap, nullptr);
        s->pmap = nullptr;
    }
    return true;
}

// Releases pictures whatever their count, USES_FOREVER included. The file entries stay, so a later
// load by the same handle reads the file anew.
void IconMgr::_CloseAllPmaps()
{
    if (!ok)
        return;
    int n = oslist_GetSize(pixmaps);
    for (int i = 0; i < n; i++) {
        pmap_share* s = (pmap_share*)oslist_GetData(pixmaps, oslist_GetAlphaHandle(pixmaps, i));
        if (!s || s->uses <= 0 || !s->pmap)
            continue;
        if (s->pmap != MARKER)
            dig_PmapControl(PMC_CLOSE, s->pmap, nullptr);
        s->pmap = nullptr;
        s->uses = 0;
    }
}

bool IconMgr::RegisterIcon(int id, const char* file, const _opbox* box)
{
    if (!ok || id < 0)
        return false;
    int h = RegisterPmap(file);
    if (h < 0)
        return false;
    icon_entry e;
    e.handle = h;
    // An x range of 0 to 0 asks for the whole picture. The stored -1 values keep the entry from
    // being all zero, which GetEntry would take as not registered.
    if (!box || (box->xmin == 0 && box->xmax == 0))
        e.box = {0, 0, -1, -1};
    else
        e.box = *box;
    return ja_Put(icons, (unsigned)id, &e) != 0;
}

bool IconMgr::RegisterIcons(const iconlist* list)
{
    if (!ok)
        return false;
    // Stops at the first failure; the rows before it stay registered.
    for (; list->file; list++)
        if (!RegisterIcon(list->id, list->file, &list->box))
            return false;
    return true;
}

bool IconMgr::GetEntry(int id, icon_entry* out) const
{
    if (!ok || id < 0 || (unsigned)id >= icons->count)
        return false;
    ja_Get(icons, (unsigned)id, out);
    return out->box.xmin || out->box.xmax || out->box.ymin || out->box.ymax;
}

bool IconMgr::IsRegistered(int id) const
{
    icon_entry e;
    return GetEntry(id, &e);
}

pmap_struct* IconMgr::_LoadIcon(int id, _opbox* box)
{
    icon_entry e;
    if (!GetEntry(id, &e))
        return nullptr;
    pmap_struct* pm = _LoadPmap(e.handle);
    if (!pm)
        return nullptr;
    if (box) {
        if (e.box.xmin == 0 && e.box.xmax == 0 && pm != MARKER) {
            // The size is known only once the sheet is loaded: for a 64 by 32 picture {0, 0, -1,
            // -1} becomes {0, 64, 0, 32}, stored back for later loads.
            e.box = {0, (int)pm->width, 0, (int)pm->height};
            ja_Put(icons, (unsigned)id, &e);
        }
        *box = e.box;
    }
    return pm;
}

bool IconMgr::_CloseIcon(int id)
{
    icon_entry e;
    if (!GetEntry(id, &e))
        return false;
    return ClosePmap(e.handle);
}

pmap_struct* IconMgr::LoadIcon(int id, _opbox* box)
{
    IconMgr* m = Instance();
    if (!m->defaults) {
        if (!m->RegisterIcons(_default_icons))
            return nullptr;
        // Set only after the whole list went in, so a failure is retried at the next load.
        m->defaults = 1;
    }
    return m->_LoadIcon(id, box);
}

bool IconMgr::LoadIcon(int id, iconres* res)
{
    res->pmap = LoadIcon(id, &res->box);
    return res->pmap != nullptr;
}

bool IconMgr::CloseIcon(int id)
{
    // Existing rather than Instance, so that a close does not create a manager.
    IconMgr* m = Existing();
    return m ? m->_CloseIcon(id) : false;
}
