#pragma once
// The interface of every game-state handler. The store offers each write, each
// read and four yes/no queries to its handlers in registration order.
// Plug-in modules implement it too, so every operation is defined here, in
// the header, and a module needs nothing from the program to build its
// handler object.

class TGameStateHandler {
public:
    TGameStateHandler() = default;
    virtual ~TGameStateHandler() {}

    // True consumes the write: no later handler sees it.
    virtual bool SetState(const char* key, const char* value) = 0;
    // The value to give for a key; the store copies the text at once, so it
    // must only stay valid until the next call into the same handler.
    virtual const char* GetState(const char* key, const char* currentValue) {
        (void)key;
        return currentValue;
    }
    virtual bool QueryRestartMode() { return false; }
    virtual bool QueryJumpToMenu() { return false; }
    virtual bool QueryMuteGame() { return false; }
    virtual bool QuerySuspendGame() { return false; }
    virtual void Shutdown() { mFinished = true; }

    bool IsFinished() const { return mFinished; }

protected:
    bool mFinished = false;
};

// The exports a plug-in module provides.
extern "C" {
typedef TGameStateHandler* (*TCreateHandlerFunction)();
typedef void (*TDestroyHandlerFunction)(TGameStateHandler* handler);
}
