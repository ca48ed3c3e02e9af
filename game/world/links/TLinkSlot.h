#pragma once
// TLinkSlot: the installed pointer of a garden link, written once for all of
// them. Each link derives from TLinkSlot of itself (class CXLink : public
// TLinkSlot<CXLink>), which gives it Get, answering the installed link or
// null while none is installed, and Set, which installs one (null removes
// it) and does not take ownership, and a virtual destructor. The pointer is
// one object for the whole program. Main thread only.
template <class Link>
class TLinkSlot {
public:
    virtual ~TLinkSlot() = default;
    static Link* Get() { return sInstalled; }
    static void Set(Link* link) { sInstalled = link; }

protected:
    TLinkSlot() = default;

private:
    static inline Link* sInstalled = nullptr;
};
