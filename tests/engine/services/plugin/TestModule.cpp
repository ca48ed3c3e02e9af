// A game-state plug-in module for the tests. It records what happens to it in
// the file named by TEST_MODULE_LOG, consumes writes of "plugin.consume",
// answers reads of "plugin.answer" and asks for a restart once "restart" was
// written non-zero. Built three ways: whole, without "DestroyHandler"
// (TEST_MODULE_NO_DESTROY) and with a "CreateHandler" that fails
// (TEST_MODULE_CREATE_FAILS).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/services/TGameStateHandler.h"

namespace {

void Record(const char* what, const char* key = "", const char* value = "") {
    const char* path = getenv("TEST_MODULE_LOG");
    if (!path) return;
    if (FILE* f = fopen(path, "a")) {
        fprintf(f, "%s %s %s\n", what, key, value);
        fclose(f);
    }
}

class ModuleHandler : public TGameStateHandler {
public:
    bool SetState(const char* key, const char* value) override {
        Record("set", key, value);
        if (strcmp(key, "restart") == 0) mRestart = atoi(value) != 0;
        return strcmp(key, "plugin.consume") == 0;
    }
    const char* GetState(const char* key, const char* currentValue) override {
        return strcmp(key, "plugin.answer") == 0 ? "from plugin" : currentValue;
    }
    bool QueryRestartMode() override { return mRestart; }

private:
    bool mRestart = false;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) TGameStateHandler* CreateHandler() {
    Record("create");
#ifdef TEST_MODULE_CREATE_FAILS
    return nullptr;
#else
    return new ModuleHandler;
#endif
}

#ifndef TEST_MODULE_NO_DESTROY
__attribute__((visibility("default"))) void DestroyHandler(TGameStateHandler* handler) {
    Record("destroy");
    delete handler;
}
#endif
}
