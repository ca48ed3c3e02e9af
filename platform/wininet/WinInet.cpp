// WinINet over libcurl. Every handle is an entry of one locked registry;
// callers hold a shared reference while they use one, so closing a handle on
// one thread never frees what another thread is using. A request drives its
// own curl multi handle from the thread that calls it.
//
// libcurl is loaded by the first InternetOpenA, not with the program: it and
// the TLS, Kerberos, LDAP and SSH libraries under it would otherwise be
// mapped and relocated at every start, long before anything goes online.
#include "platform/wininet/WinInet.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace inet {
namespace {

// The libcurl entry points used here, resolved from the library when it is
// first needed; `loaded` is false when it or one of them is missing.
struct CurlApi {
    // Curl().loaded is checked only by InternetOpenA. Every other handle is made from a root, and
    // a root exists only when the load succeeded, so the remaining curl calls can rely on the
    // entry points being bound.
    bool loaded = false;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// RTLD_NOW resolves all of libcurl's own symbols at load, so a broken install fails here and not
// at the first call. RTLD_LOCAL keeps its symbols out of the global namespace. On a failed dlopen
// every pointer stays null and loaded stays false.
CurlApi LoadCurl() {
    CurlApi api;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "WinINet: cannot load libcurl: %s\n", dlerror());
        return api;
    }
    bool complete = true;
    // The generic lambda gets each member by reference; remove_reference_t yields its
    // function-pointer type for the cast from dlsym's void*. Missing names are all logged before
    // giving up, so one run reports every gap.
    auto bind = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
        if (!entry) {
            std::fprintf(stderr, "WinINet: libcurl lacks %s\n", name);
            complete = false;
        }
    };
    bind(api.global_init, "curl_global_init");
    bind(api.easy_init, "curl_easy_init");
    bind(api.easy_setopt, "curl_easy_setopt");
    bind(api.easy_getinfo, "curl_easy_getinfo");
    bind(api.easy_cleanup, "curl_easy_cleanup");
    bind(api.multi_init, "curl_multi_init");
    bind(api.multi_add_handle, "curl_multi_add_handle");
    bind(api.multi_remove_handle, "curl_multi_remove_handle");
    bind(api.multi_perform, "curl_multi_perform");
    bind(api.multi_info_read, "curl_multi_info_read");
    bind(api.multi_poll, "curl_multi_poll");
    bind(api.multi_cleanup, "curl_multi_cleanup");
    bind(api.slist_append, "curl_slist_append");
    bind(api.slist_free_all, "curl_slist_free_all");
    // The library stays loaded: handles of other threads may still use it.
    if (complete) api.loaded = api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // loaded is true only when all fourteen entries were bound and curl_global_init returned
    // CURLE_OK.
    return api;
}

// Loaded and initialised once, by the first caller; every curl call goes
// through here after an InternetOpenA that found it.
const CurlApi& Curl() {
    // A function-local static is initialised once even under concurrent first calls, so only one
    // dlopen happens. A failed load is kept and never retried.
    static const CurlApi api = LoadCurl();
    return api;
}

// Timeouts in milliseconds. A new connection or request copies them from the handle it is made
// from, so a change on a root reaches only handles created after it.
constexpr long kDefaultConnectTimeoutMs = 10000;
constexpr long kDefaultReceiveTimeoutMs = 30000;

// Root comes from InternetOpenA, Connection from InternetConnectA, Request from HttpOpenRequestA
// or InternetOpenUrlA. Lookup refuses a handle of another kind.
enum class Kind { Root, Connection, Request };

struct Handle {
    Kind kind;
    long connectTimeoutMs = kDefaultConnectTimeoutMs;
    long receiveTimeoutMs = kDefaultReceiveTimeoutMs;
    // Connection
    std::string host;
    WORD port = 0;
    // Request
    std::string url;
    std::string verb;
    // Starts null; slist_append on null creates the list, and its result always replaces this
    // field.
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    // sent blocks a second Send. done means curl finished the transfer, well or badly. headersDone
    // means the final header block has been seen.
    bool sent = false;
    bool done = false;
    bool headersDone = false;
    // The CURLcode from CURLMSG_DONE, or CURLE_OUT_OF_MEMORY when multi_perform itself failed.
    CURLcode result = CURLE_OK;
    std::string pending;  // received bytes not read yet
    // Set by OnHeader when the final header block ends; 0 until then.
    long statusCode = 0;

    explicit Handle(Kind k) : kind(k) {}
    // Runs when the last shared reference goes, possibly on a thread other than the one that
    // closed the handle. The easy handle leaves the multi handle before either is cleaned up, and
    // the header list that curl was given is freed last.
    ~Handle() {
        if (multi && easy) Curl().multi_remove_handle(multi, easy);
        if (easy) Curl().easy_cleanup(easy);
        if (multi) Curl().multi_cleanup(multi);
        if (headers) Curl().slist_free_all(headers);
    }
};

// Never destroyed: a worker thread may still use a handle while the process
// exits.
std::mutex& gRegistryLock = *new std::mutex;
std::unordered_map<uintptr_t, std::shared_ptr<Handle>>& gHandles =
    *new std::unordered_map<uintptr_t, std::shared_ptr<Handle>>;
// Ids start at 0x100 and step by 4 (0x100, 0x104, 0x108, ...), so a closed id is not handed out
// again while the counter does not wrap.
uintptr_t gNextId = 0x100;

// The returned HINTERNET is the registry id cast to a pointer, not an address of the Handle.
HINTERNET Register(std::shared_ptr<Handle> h) {
    std::lock_guard<std::mutex> lock(gRegistryLock);
    uintptr_t id = gNextId;
    gNextId += 4;
    gHandles[id] = std::move(h);
    return reinterpret_cast<HINTERNET>(id);
}

// Any kind of handle; null with ERROR_INVALID_HANDLE when unknown.
std::shared_ptr<Handle> Find(HINTERNET handle) {
    // The shared_ptr is copied under the lock, so the Handle stays alive after unlocking even if
    // another thread closes it meanwhile.
    std::shared_ptr<Handle> h;
    {
        std::lock_guard<std::mutex> lock(gRegistryLock);
        auto it = gHandles.find(reinterpret_cast<uintptr_t>(handle));
        if (it != gHandles.end()) h = it->second;
    }
    if (!h) win::SetLastError(win::ERROR_INVALID_HANDLE);
    return h;
}

// Separates an unknown handle (ERROR_INVALID_HANDLE, set by Find) from a live handle of the wrong
// kind.
std::shared_ptr<Handle> Lookup(HINTERNET handle, Kind kind) {
    std::shared_ptr<Handle> h = Find(handle);
    if (!h) return nullptr;
    if (h->kind != kind) {
        win::SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return h;
}

// Only curl codes with a close WinINet match are mapped; any other failure is reported as
// ERROR_INTERNET_CONNECTION_ABORTED. For example, CURLE_PEER_FAILED_VERIFICATION becomes
// ERROR_INTERNET_INVALID_CA.
DWORD ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return 0;
        case CURLE_COULDNT_CONNECT:
            return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT:
            return ERROR_INTERNET_TIMEOUT;
        case CURLE_COULDNT_RESOLVE_HOST:
            return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_URL_MALFORMAT:
            return ERROR_INTERNET_INVALID_URL;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
        case CURLE_PEER_FAILED_VERIFICATION:
            return ERROR_INTERNET_INVALID_CA;
        case CURLE_SSL_CONNECT_ERROR:
            return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
        case CURLE_WEIRD_SERVER_REPLY:
            return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        case CURLE_OUT_OF_MEMORY:
            return win::ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

// curl's write callback. Body bytes pile up in pending until InternetReadFile takes them;
// returning the full count tells curl all were accepted, as any other value would abort the
// transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* h = static_cast<Handle*>(user);
    h->pending.append(data, size * count);
    return size * count;
}

// Called once per header line, status line and closing CRLF included. For "HTTP/1.1 200 OK\r\n"
// ... "\r\n", the last call has n == 2 and data[0] == '\r', so statusCode becomes 200. A 100
// Continue block also ends in a blank line, but its code stays below 200 and is skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* h = static_cast<Handle*>(user);
    size_t n = size * count;
    // The blank line that ends a final (non-1xx) header block.
    if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
        long code = 0;
        Curl().easy_getinfo(h->easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 200) {
            h->statusCode = code;
            h->headersDone = true;
        }
    }
    return n;
}

// One step of the transfer: runs curl, notes its end, and waits up to
// 50 ms for the socket when more is to come.
void Drive(Handle& h) {
    // A failure of the multi handle as a whole ends the transfer and is recorded as
    // CURLE_OUT_OF_MEMORY, which callers see as ERROR_NOT_ENOUGH_MEMORY.
    int running = 0;
    if (Curl().multi_perform(h.multi, &running) != CURLM_OK) {
        h.done = true;
        h.result = CURLE_OUT_OF_MEMORY;
        return;
    }
    int left = 0;
    // All queued messages are drained; with one easy handle at most one is CURLMSG_DONE.
    while (CURLMsg* msg = Curl().multi_info_read(h.multi, &left)) {
        if (msg->msg == CURLMSG_DONE) {
            h.done = true;
            h.result = msg->data.result;
        }
    }
    // The poll has no extra sockets and a 50 ms cap, so a stalled transfer still returns to
    // multi_perform, where curl's own timeouts can end it.
    if (!h.done) Curl().multi_poll(h.multi, nullptr, 0, 50, nullptr);
}

// Runs the transfer until bytes are waiting or it has ended; false (with the
// error set) when it ended in failure with nothing left to read.
bool WaitForBytes(Handle& h) {
    while (h.pending.empty() && !h.done) Drive(h);
    // Buffered bytes are handed out before a failure is reported, so a transfer that broke
    // mid-body yields what arrived and fails on the call that finds pending empty. A clean end
    // with nothing left returns true with pending empty, which readers see as 0 bytes.
    if (h.pending.empty() && h.result != CURLE_OK) {
        win::SetLastError(ErrorOf(h.result));
        return false;
    }
    return true;
}

bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Sets up the curl handle of a request and sends it; waits for the headers.
BOOL Send(Handle& h, const void* body, DWORD bodyLength) {
    if (h.sent) {
        win::SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
        return FALSE;
    }
    if (!IsHttpUrl(h.url)) {
        win::SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return FALSE;
    }
    // Marked sent before allocation: a request whose curl handles could not be made cannot be sent
    // again, and whatever was allocated is freed by ~Handle.
    h.sent = true;
    h.easy = Curl().easy_init();
    h.multi = Curl().multi_init();
    if (!h.easy || !h.multi) {
        win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    CURL* e = h.easy;
    Curl().easy_setopt(e, CURLOPT_URL, h.url.c_str());
    // Keeps curl from using signals, which lets requests run on any thread.
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed; a 3xx reaches the caller as the status code.
    Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, h.connectTimeoutMs);
    // CURLOPT_TIMEOUT_MS bounds the whole transfer, not the gap between bytes: with the 30000
    // default the full response must arrive within 30 s.
    Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, h.receiveTimeoutMs);
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    // The callbacks get a raw pointer to the Handle. They run only inside Drive, whose callers
    // hold a shared reference.
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, &h);
    Curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    Curl().easy_setopt(e, CURLOPT_HEADERDATA, &h);
    // No "Expect: 100-continue" round trip before larger bodies.
    h.headers = Curl().slist_append(h.headers, "Expect:");
    if (h.verb == "POST") {
        // The size is set before COPYPOSTFIELDS so curl copies exactly bodyLength bytes, zero
        // bytes included, and the caller's buffer need not outlive the call. An empty body passes
        // "" with size 0.
        Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(bodyLength));
        Curl().easy_setopt(e, CURLOPT_COPYPOSTFIELDS, bodyLength ? static_cast<const char*>(body) : "");
    } else if (h.verb != "GET") {
        Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, h.verb.c_str());
    }
    Curl().easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);
    Curl().multi_add_handle(h.multi, e);
    while (!h.done && !h.headersDone) Drive(h);
    if (h.done && h.result != CURLE_OK) {
        win::SetLastError(ErrorOf(h.result));
        return FALSE;
    }
    // If the transfer ended well before OnHeader saw a final block, the status comes from curl
    // here.
    if (h.statusCode == 0) Curl().easy_getinfo(e, CURLINFO_RESPONSE_CODE, &h.statusCode);
    return TRUE;
}

}  // namespace

// Every argument is ignored. The first call loads libcurl; if that fails, no handle can ever be
// created.
HINTERNET InternetOpenA(const char*, DWORD, const char*, const char*, DWORD) {
    if (!Curl().loaded) {
        win::SetLastError(ERROR_INTERNET_INTERNAL_ERROR);
        return nullptr;
    }
    return Register(std::make_shared<Handle>(Kind::Root));
}

BOOL InternetCrackUrlA(const char* url, DWORD urlLength, DWORD, URL_COMPONENTSA* c) {
    if (!url || !c) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A length of 0 means url is NUL-terminated.
    std::string text(url, urlLength ? urlLength : std::strlen(url));
    size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0) {
        win::SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return FALSE;
    }
    std::string scheme = text.substr(0, colon);
    size_t hostStart = colon + 3;
    // The authority ends at the first '/', '?' or '#' after "://".
    size_t pathStart = text.find_first_of("/?#", hostStart);
    if (pathStart == std::string::npos) pathStart = text.size();
    std::string authority = text.substr(hostStart, pathStart - hostStart);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    WORD port = 0;
    size_t portColon = authority.rfind(':');
    size_t bracket = authority.rfind(']');
    // A colon is a port separator only after any ']', so "[::1]" keeps its colons and brackets,
    // and the port falls back to the scheme default.
    if (portColon != std::string::npos && (bracket == std::string::npos || portColon > bracket)) {
        host = authority.substr(0, portColon);
        std::string digits = authority.substr(portColon + 1);
        unsigned long value = 0;
        // "host:" gives no digits and value 0, so the default port applies. The check before
        // multiplying stops overflow, and the check after the loop catches the last digit: "65536"
        // passes as 6553, then fails at 65536.
        for (char ch : digits) {
            if (ch < '0' || ch > '9' || value > 65535) {
                win::SetLastError(ERROR_INTERNET_INVALID_URL);
                return FALSE;
            }
            value = value * 10 + static_cast<unsigned long>(ch - '0');
        }
        if (value > 65535) {
            win::SetLastError(ERROR_INTERNET_INVALID_URL);
            return FALSE;
        }
        port = static_cast<WORD>(value);
    }
    // An explicit ":0" is treated like no port; schemes other than http and https keep 0.
    if (port == 0) {
        if (scheme == "https") port = INTERNET_DEFAULT_HTTPS_PORT;
        if (scheme == "http") port = INTERNET_DEFAULT_HTTP_PORT;
    }
    std::string path = text.substr(pathStart);
    if (size_t hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    if (path.empty() || path[0] != '/') path.insert(0, "/");
    // A null buffer skips that part. On input the length is the capacity including the NUL; on
    // success it becomes the length without it. On a short buffer, later parts are not written and
    // nPort is left unset.
    auto put = [](const std::string& part, char* buffer, DWORD& length) {
        if (!buffer) return true;
        if (part.size() + 1 > length) {
            win::SetLastError(win::ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        std::memcpy(buffer, part.c_str(), part.size() + 1);
        length = static_cast<DWORD>(part.size());
        return true;
    };
    if (!put(scheme, c->lpszScheme, c->dwSchemeLength) || !put(host, c->lpszHostName, c->dwHostNameLength) ||
        !put(path, c->lpszUrlPath, c->dwUrlPathLength))
        return FALSE;
    c->nPort = port;
    return TRUE;
}

// The request is sent at once and registered only if Send succeeds; otherwise its Handle dies
// here, freeing any curl handles. A null url fails the scheme check.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char*, DWORD, DWORD, DWORD_PTR) {
    auto root = Lookup(internet, Kind::Root);
    if (!root) return nullptr;
    auto h = std::make_shared<Handle>(Kind::Request);
    h->url = url ? url : "";
    h->verb = "GET";
    h->connectTimeoutMs = root->connectTimeoutMs;
    h->receiveTimeoutMs = root->receiveTimeoutMs;
    if (!Send(*h, nullptr, 0)) return nullptr;
    return Register(std::move(h));
}

HINTERNET InternetConnectA(HINTERNET internet, const char* host, WORD port, const char*, const char*, DWORD service,
                           DWORD, DWORD_PTR) {
    auto root = Lookup(internet, Kind::Root);
    if (!root) return nullptr;
    // Only INTERNET_SERVICE_HTTP is accepted. A port of 0 is resolved per request from
    // INTERNET_FLAG_SECURE.
    if (service != INTERNET_SERVICE_HTTP || !host || !*host) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto h = std::make_shared<Handle>(Kind::Connection);
    h->host = host;
    h->port = port;
    h->connectTimeoutMs = root->connectTimeoutMs;
    h->receiveTimeoutMs = root->receiveTimeoutMs;
    return Register(std::move(h));
}

HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* objectName, const char*, const char*,
                           const char**, DWORD flags, DWORD_PTR) {
    auto c = Lookup(connection, Kind::Connection);
    if (!c) return nullptr;
    bool secure = flags & INTERNET_FLAG_SECURE;
    WORD port = c->port ? c->port : (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
    std::string host = c->host.find(':') != std::string::npos && c->host[0] != '[' ? "[" + c->host + "]" : c->host;
    auto h = std::make_shared<Handle>(Kind::Request);
    h->url = std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port);
    // A null or empty object name becomes "/", and a missing leading slash is added.
    std::string path = objectName && *objectName ? objectName : "/";
    if (path[0] != '/') path.insert(0, "/");
    h->url += path;
    h->verb = verb && *verb ? verb : "GET";
    h->connectTimeoutMs = c->connectTimeoutMs;
    h->receiveTimeoutMs = c->receiveTimeoutMs;
    return Register(std::move(h));
}

// A length of (DWORD)-1 means NUL-terminated. Lines are split on CRLF only and empty ones skipped:
// "A: 1\r\nB: 2\r\n" adds two headers. The flags are ignored, so lines are always appended.
BOOL HttpAddRequestHeadersA(HINTERNET request, const char* headers, DWORD headersLength, DWORD) {
    auto h = Lookup(request, Kind::Request);
    if (!h) return FALSE;
    if (!headers) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string text =
        headersLength == static_cast<DWORD>(-1) ? std::string(headers) : std::string(headers, headersLength);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty()) h->headers = Curl().slist_append(h->headers, line.c_str());
        start = end + 2;
    }
    return TRUE;
}

BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength, const void* optional,
                      DWORD optionalLength) {
    auto h = Lookup(request, Kind::Request);
    if (!h) return FALSE;
    // Extra headers go through HttpAddRequestHeadersA first, so they join the list before Send
    // passes it to curl.
    if (headers && headersLength && !HttpAddRequestHeadersA(request, headers, headersLength, HTTP_ADDREQ_FLAG_ADD))
        return FALSE;
    return Send(*h, optional, optionalLength);
}

// Only the status code is answered. With HTTP_QUERY_FLAG_NUMBER it is a DWORD; otherwise it is
// decimal text. A 404 needs 4 bytes and reports length 3; a short buffer gets the needed size, NUL
// included.
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD*) {
    auto h = Lookup(request, Kind::Request);
    if (!h) return FALSE;
    if (!h->sent || !buffer || !bufferLength) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The low 16 bits select the information; the high bits carry modifier flags.
    if ((infoLevel & 0xFFFF) != HTTP_QUERY_STATUS_CODE) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (infoLevel & HTTP_QUERY_FLAG_NUMBER) {
        if (*bufferLength < sizeof(DWORD)) {
            *bufferLength = sizeof(DWORD);
            win::SetLastError(win::ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        DWORD code = static_cast<DWORD>(h->statusCode);
        std::memcpy(buffer, &code, sizeof code);
        *bufferLength = sizeof code;
        return TRUE;
    }
    std::string text = std::to_string(h->statusCode);
    if (*bufferLength < text.size() + 1) {
        *bufferLength = static_cast<DWORD>(text.size() + 1);
        win::SetLastError(win::ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *bufferLength = static_cast<DWORD>(text.size());
    return TRUE;
}

// Works on any kind of handle but changes only that one; handles created from it later copy the
// new values.
BOOL InternetSetOptionA(HINTERNET handle, DWORD option, void* buffer, DWORD bufferLength) {
    std::shared_ptr<Handle> h = Find(handle);
    if (!h) return FALSE;
    if (!buffer || bufferLength < sizeof(DWORD) ||
        (option != INTERNET_OPTION_CONNECT_TIMEOUT && option != INTERNET_OPTION_RECEIVE_TIMEOUT)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD value;
    // memcpy reads the DWORD without assuming the buffer is aligned.
    std::memcpy(&value, buffer, sizeof value);
    // 0 would mean "no limit" to curl: keep a bound on every exchange.
    if (value == 0) value = 1;
    if (option == INTERNET_OPTION_CONNECT_TIMEOUT)
        h->connectTimeoutMs = static_cast<long>(value);
    else
        h->receiveTimeoutMs = static_cast<long>(value);
    return TRUE;
}

// Blocks until at least one byte is buffered or the transfer ends; 0 with TRUE means the body is
// complete.
BOOL InternetQueryDataAvailable(HINTERNET request, DWORD* available, DWORD, DWORD_PTR) {
    auto h = Lookup(request, Kind::Request);
    if (!h) return FALSE;
    if (!h->sent || !available) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!WaitForBytes(*h)) return FALSE;
    *available = static_cast<DWORD>(h->pending.size());
    return TRUE;
}

// Copies at most toRead buffered bytes, driving the transfer when none are waiting. TRUE with
// *read == 0 marks the end of the body.
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
    auto h = Lookup(request, Kind::Request);
    if (!h) return FALSE;
    if (!h->sent || !read || (!buffer && toRead)) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!WaitForBytes(*h)) return FALSE;
    size_t n = std::min<size_t>(toRead, h->pending.size());
    if (n) std::memcpy(buffer, h->pending.data(), n);
    h->pending.erase(0, n);
    *read = static_cast<DWORD>(n);
    return TRUE;
}

// The id is unknown to every later call as soon as it leaves the map. Closing a root or connection
// does not close the handles made from it, since they hold no reference to it.
BOOL InternetCloseHandle(HINTERNET handle) {
    std::shared_ptr<Handle> h;
    {
        std::lock_guard<std::mutex> lock(gRegistryLock);
        auto it = gHandles.find(reinterpret_cast<uintptr_t>(handle));
        if (it == gHandles.end()) {
            win::SetLastError(win::ERROR_INVALID_HANDLE);
            return FALSE;
        }
        h = std::move(it->second);
        gHandles.erase(it);
    }
    // The last reference, here or on the thread still using it, frees it.
    return TRUE;
}

}  // namespace inet
