// IconMgr: icons by number, cut from shared picture sheets loaded once and counted by uses.
#pragma once
#include <stdint.h>
#include "draw/geom.h"

// windows.h names a function LoadIcon too.
#ifdef LoadIcon
#undef LoadIcon
#endif

struct pmap_struct;
struct oslist_struct;
struct jarray_struct;

class IconMgr {
public:
    struct iconlist {
        int id;
        const char* file;  // null ends a list
        _opbox box;
    };
    struct iconres {
        pmap_struct* pmap;  // the value 1: a colour face whose box holds r, g, b and an opacity
        _opbox box;
    };
    struct pmap_share {
        pmap_struct* pmap;  // null while not loaded; the marker 1 for the file "*"
        int uses;           // 0 not loaded; USES_FOREVER neither counted nor released
    };
    struct icon_entry {
        int handle;  // symbol-list handle of the file
        _opbox box;  // all zero: not registered
    };
    enum { USES_FOREVER = 0x7FFFFFFF };

    static pmap_struct* const MARKER;  // (pmap_struct*)1

    IconMgr();
    virtual ~IconMgr();

    int RegisterPmap(const char* file);
    pmap_struct* LoadPmap(const char* file, bool add);
    pmap_struct* _LoadPmap(int handle);
    bool ClosePmap(int handle);
    void _CloseAllPmaps();
    bool RegisterIcon(int id, const char* file, const _opbox* box);
    bool RegisterIcons(const iconlist* list);
    bool IsRegistered(int id) const;
    pmap_struct* _LoadIcon(int id, _opbox* box);
    bool _CloseIcon(int id);
    // The share record of a file handle (null when unknown), for inspection.
    const pmap_share* Share(int handle) const;
    int FindPmap(const char* file) const;

    static IconMgr* Instance();
    static pmap_struct* LoadIcon(int id, _opbox* box);
    static bool LoadIcon(int id, iconres* res);
    static bool CloseIcon(int id);
    // Deletes the instance (the display close); nothing when there is none.
    static void Destroy();
    static IconMgr* Existing();

    static iconlist _default_icons[];

private:
    bool GetEntry(int id, icon_entry* out) const;

    oslist_struct* pixmaps;
    jarray_struct* icons;
    uint8_t ok;
    uint8_t defaults;
};

// Number of rows of IconMgr::_default_icons before its end row.
extern const int iconmgr_default_count;
