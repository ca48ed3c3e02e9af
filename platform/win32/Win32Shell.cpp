/*
 * Opens web addresses by starting a browser or a named program with posix_spawnp, passing the
 * address as its single argument and using no shell. A mutex guards the browser name, which
 * SetBrowserProgram changes and ShellExecuteA copies before use.
 */
#include "platform/win32/Win32Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace win {

namespace {

std::mutex gShellMutex;
std::string gBrowser = "xdg-open";

bool Spawn(const std::string& program, const std::string& argument) {
    // argv needs non-const char pointers, so the strings are copied into locals that live through
    // the spawn call.
    std::vector<char*> argv;
    std::string p = program, a = argument;
    argv.push_back(p.data());
    argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, p.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        fprintf(stderr, "ShellExecute: cannot start %s: %s\n", p.c_str(), strerror(rc));
        return false;
    }
    // Reap it in the background so no zombie is left; the browser outlives the call.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

bool IsWebAddress(const char* address) {
    if (!address) return false;
    size_t skip = 0;
    if (strncasecmp(address, "http://", 7) == 0)
        skip = 7;
    else if (strncasecmp(address, "https://", 8) == 0)
        skip = 8;
    else
        return false;
    if (address[skip] == 0) return false;
    // The scan covers the whole text, scheme included; any space or control byte refuses it.
    for (const char* c = address; *c; ++c) {
        unsigned char u = static_cast<unsigned char>(*c);
        if (u < 0x20 || u == 0x7F || u == ' ') return false;
    }
    return true;
}

void SetBrowserProgram(const char* program) {
    std::lock_guard<std::mutex> lock(gShellMutex);
    gBrowser = program ? program : "xdg-open";
}

HINSTANCE_RESULT ShellExecuteA(HWND, const char* verb, const char* file, const char* parameters, const char*, int) {
    // A null verb counts as open; any other verb, or a null file, gives SE_ERR_NOASSOC.
    if (!file || (verb && strcmp(verb, "open") != 0)) return SE_ERR_NOASSOC;
    std::string browser;
    {
        std::lock_guard<std::mutex> lock(gShellMutex);
        browser = gBrowser;
    }
    bool noParams = !parameters || !*parameters;
    if (noParams) {
        if (!IsWebAddress(file)) {
            fprintf(stderr, "ShellExecute: refusing to open \"%s\": not an http or https address\n", file);
            return SE_ERR_ACCESSDENIED;
        }
        // 42 stands as a result above 32, which callers read as success.
        return Spawn(browser, file) ? 42 : SE_ERR_FNF;
    }
    if (!IsWebAddress(parameters)) {
        fprintf(stderr, "ShellExecute: refusing to pass \"%s\" to %s: not an http or https address\n", parameters,
                file);
        return SE_ERR_ACCESSDENIED;
    }
    // iexplore.exe, in any letter case, becomes the browser program; any other name is started as
    // given.
    std::string program = strcasecmp(file, "iexplore.exe") == 0 ? browser : std::string(file);
    return Spawn(program, parameters) ? 42 : SE_ERR_FNF;
}

}  // namespace win
