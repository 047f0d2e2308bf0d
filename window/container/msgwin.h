// Msgwin, the message window: one line of 8-bit text at the top left of its inner area, the rest cleared.
#pragma once
#include "window/win/win.h"

class Msgwin : public Win {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override;
    };
    static Maker Factory;

    Msgwin() : text(nullptr), owner(nullptr) {}
    ~Msgwin() override;
    const void* GetFactory() const override { return &Factory; }
    bool Who(int id) const override { return id == OBJID_MSGWIN || Win::Who(id); }
    int GetID() const override { return OBJID_MSGWIN; }
    void Paint(_ptd* ptd) override;

    const char* text;  // not owned
    Win* owner;        // told through its ChildClose when this window goes
};
