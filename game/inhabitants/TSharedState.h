#pragma once
// TSharedState: the one shared instance of a state class, for the
// inhabitants' state families (the gardener's, the visitors' and the
// animals'). A state is a behaviour, not a per-inhabitant record, so each
// concrete state exists once: Instance creates it on first use, Existing
// answers it without creating it, and ReleaseInstance (the family base's
// hook, called when a garden ends) deletes it, after which Instance makes a
// fresh one. Main thread only.
template <class T, class Base>
class TSharedState : public Base {
public:
    static T* Instance() {
        if (!sInstance) sInstance = new T();
        return sInstance;
    }
    static T* Existing() { return sInstance; }
    // The slot is emptied before the delete, so that a destructor asking
    // for its class's instance never gets the one being deleted.
    void ReleaseInstance() override {
        T* instance = sInstance;
        sInstance = nullptr;
        delete instance;
    }

private:
    static inline T* sInstance = nullptr;
};
