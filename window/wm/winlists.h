// Every window of the display: the stack from tophead, then the spare list from sparehead.
#pragma once
#include "window/win/win.h"
#include "window/wm/wmstate.h"

// for (Win* w : wmgr_AllWins()) visits both list heads and every window linked after them.
// The loop body must not close the window it is given.
class wmgr_AllWins {
public:
    class iterator {
    public:
        iterator(Win* w, bool stack) : w_(w), stack_(stack) { settle(); }
        Win* operator*() const { return w_; }
        iterator& operator++()
        {
            w_ = w_->next;
            settle();
            return *this;
        }
        bool operator!=(const iterator& o) const { return w_ != o.w_; }

    private:
        // Past the stack's end the walk goes on at the spare list.
        void settle()
        {
            if (!w_ && stack_) {
                stack_ = false;
                w_ = curr_dmgrstruc.sparehead;
            }
        }
        Win* w_;
        bool stack_;
    };
    iterator begin() const { return iterator(curr_dmgrstruc.tophead, true); }
    iterator end() const { return iterator(nullptr, false); }
};
