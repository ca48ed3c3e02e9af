#pragma once
// A game-state handler that records the keys of the writes that reach it and
// consumes none: registered after the handler under test, it shows what that
// handler passed on.
#include <string>
#include <vector>

#include "engine/services/TGameStateHandler.h"

class KeyRecorder : public TGameStateHandler {
public:
    explicit KeyRecorder(std::vector<std::string>* seen) : mSeen(seen) {}
    bool SetState(const char* key, const char*) override {
        mSeen->push_back(key);
        return false;
    }

private:
    std::vector<std::string>* mSeen;
};
