// A local hiscore server library for the tests: it answers at once, and its
// replies echo what the service passed in, so the test can check the calls.
#include <cstdint>
#include <string>

namespace {
// Holds the reply built by the last request call. GetContents returns a pointer into it, and that
// pointer holds only until the next request rebuilds the string.
std::string gReply;
// Names the setup call that ran last. Category replies echo it, so a test can see whether the def
// file or the server info was applied.
std::string gSetup = "none";
// Starts at 2 and each request call sets it to 1. GetStatus returns it for any handle.
int gStatus = 2;
}  // namespace

extern "C" {

// Every server handle is 7. The category reply echoes it as its table attribute.
uint32_t HiscoreServer_CreateLocalServer() { return 7; }
void HiscoreServer_LoadServerDefFile(uint32_t) { gSetup = "deffile"; }
void HiscoreServer_SetServerInfo(uint32_t, const char* game, const char*, const char** modes, int modeCount,
                                 const char**, int medalCount) {
    // Game "g", modes {"m"} and 3 medals give "info:g:m:3". With modeCount 0 the mode part is
    // empty, giving "info:g::3".
    gSetup = std::string("info:") + game + ":" + (modeCount > 0 ? modes[0] : "") + ":" + std::to_string(medalCount);
}
void HiscoreServer_RequestCategoryInformation(uint32_t server, const char* game) {
    // Server 7 and game "g" after LoadServerDefFile give table="7" and name="g|deffile".
    gReply = "<hiscore><tables><table table=\"" + std::to_string(server) + "\" name=\"" + game + "|" + gSetup +
             "\"/></tables></hiscore>";
    gStatus = 1;
}
void HiscoreServer_RequestScores(uint32_t, const char*, const char* type, const char* table, const char* user) {
    // A null table or user is written as "null", so the test can tell a null pointer from an empty
    // string.
    gReply = std::string("<hiscore><scores><score name=\"") + type + "|" + (table ? table : "null") + "|" +
             (user ? user : "null") + "\" score=\"5\" rank=\"1\"/></scores></hiscore>";
    gStatus = 1;
}
void HiscoreServer_SubmitScore(uint32_t, const char*, const char*, const char*, const char*, const char*, const char*,
                               const char*, int32_t, const char*, const char*) {
    gReply = "<hiscore><score/></hiscore>";
    gStatus = 1;
}
void HiscoreServer_SubmitMedals(uint32_t, const char*, const char*, const char*, const char*, const char*,
                                const char*) {
    gReply = "<hiscore><medals/></hiscore>";
    gStatus = 1;
}
int HiscoreServer_GetStatus(uint32_t) { return gStatus; }
const char* HiscoreServer_GetContents(uint32_t) { return gReply.c_str(); }
void HiscoreServer_FreeLocalServer(uint32_t) {}
}
