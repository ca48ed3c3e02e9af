/*
 * Runs one HTTP request at a time per client on a detached worker thread, and all clients share
 * one process-wide WinINet root handle. The client builds the address or form body with AddParam,
 * then Start copies everything into a heap record and hands it to the worker. The worker reads the
 * reply into a growing buffer or writes it to a file, publishes its status last, then waits on the
 * record's abort flag before ThreadProc deletes the record. AbortRequest, which Reset, Start and
 * the destructor run, calls Abort on the record and forgets the pointer. Worker messages stay in
 * the record until GetStatus logs them on the main thread.
 */
#include "engine/services/TSimpleHttp.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "platform/win32/Win32Time.h"
#include "platform/wininet/WinInet.h"

namespace {

// The process-wide root handle. A worker that finds it invalid opens a new
// one and installs it only when the shared one is still the invalid one; no
// thread ever closes a root handle another thread may hold.
std::mutex gInternetLock;
inet::HINTERNET gInternet = nullptr;
// Default time-outs are 10 s to connect and 30 s for receiving; SetTimeouts changes what the next
// ApplyTimeouts call sets.
std::atomic<uint32_t> gConnectTimeoutMs{10000};
std::atomic<uint32_t> gTotalTimeoutMs{30000};
// Counts request records alive, including those the workers own; the record's destructor
// decrements it.
std::atomic<int> gLiveRequests{0};

// Null when the root cannot be opened; Start then logs the failure and sends nothing.
inet::HINTERNET OpenRoot() {
    inet::HINTERNET root = inet::InternetOpenA("nblib", inet::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    return root;
}

// Applies the current time-outs to a handle (the connection, or the root on
// the road where the request is sent inside the opening call).
void ApplyTimeouts(inet::HINTERNET handle) {
    win::DWORD connect = gConnectTimeoutMs.load();
    win::DWORD total = gTotalTimeoutMs.load();
    // The total time-out is applied as the receive time-out.
    inet::InternetSetOptionA(handle, inet::INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    inet::InternetSetOptionA(handle, inet::INTERNET_OPTION_RECEIVE_TIMEOUT, &total, sizeof total);
}

inet::HINTERNET SharedRoot() {
    std::lock_guard<std::mutex> lock(gInternetLock);
    // Opened on first use; a failed open leaves gInternet null, so the next call tries again.
    if (!gInternet) gInternet = OpenRoot();
    return gInternet;
}

// Only a caller still holding the current shared handle reopens it; a thread arriving after
// someone else replaced it just gets the new handle.
inet::HINTERNET ReplaceRoot(inet::HINTERNET invalid) {
    std::lock_guard<std::mutex> lock(gInternetLock);
    if (gInternet == invalid) gInternet = OpenRoot();
    return gInternet;
}

// Returns null when memory runs out; Start checks every copy.
char* CopyText(const char* text) {
    size_t n = std::strlen(text);
    char* copy = new (std::nothrow) char[n + 1];
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

// Only 200 to 299 count as success; a 404 or a 500 reply fails the request.
bool IsSuccessCode(win::DWORD code) { return code >= 200 && code <= 299; }

// What a failed request's error means, in words a player or a support
// reader can follow; the log keeps the number after them.
const char* HttpFailureWords(win::DWORD error) {
    switch (error) {
        case inet::ERROR_INTERNET_NAME_NOT_RESOLVED:
            return "the server's name was not found (no network, or a wrong server name)";
        case inet::ERROR_INTERNET_CANNOT_CONNECT:
            return "the server could not be reached (no network, or the server is down)";
        case inet::ERROR_INTERNET_TIMEOUT:
            return "the server did not answer in time";
        case inet::ERROR_INTERNET_CONNECTION_ABORTED:
            return "the connection broke off";
        case inet::ERROR_INTERNET_INVALID_CA:
            return "the server's certificate is not vouched for by a known authority";
        case inet::ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
            return "the secure connection could not be set up";
        case inet::ERROR_HTTP_INVALID_SERVER_RESPONSE:
            return "the server's reply was not understood";
        case inet::ERROR_INTERNET_INVALID_URL:
        case inet::ERROR_INTERNET_UNRECOGNIZED_SCHEME:
            return "the server address is not valid";
        case win::ERROR_NOT_ENOUGH_MEMORY:
            return "out of memory";
        default:
            return "the network failed";
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The request record and its worker.

TSimpleHttpRequest::~TSimpleHttpRequest() {
    std::free(mReply);
    delete[] mUrl;
    delete[] mOutputFile;
    delete[] mBody;
    // Paired with the increment in Start, including when Start deletes a record it could not
    // finish.
    gLiveRequests.fetch_sub(1);
}

// Keeps the reply NUL-terminated for GetData but does not advance mReceived; the caller adds the
// count after a successful append. Example: capacity 8 with 5 bytes held and 10 more to add needs
// 16, so the capacity doubles from 8 to 16.
bool TSimpleHttpRequest::Append(const char* bytes, uint32_t n) {
    uint64_t need = uint64_t(mReceived) + n + 1;
    // The total, including its NUL, must fit in 32 bits.
    if (need > 0xFFFFFFFFull) return false;
    if (need > mCapacity) {
        uint64_t capacity = mCapacity ? mCapacity : 1;
        while (capacity < need) capacity *= 2;
        // If doubling would pass 32 bits, the capacity falls back to exactly the size needed.
        if (capacity > 0xFFFFFFFFull) capacity = need;
        char* grown = static_cast<char*>(std::malloc(capacity));
        if (!grown) return false;
        // Copies the whole old capacity, including the NUL.
        if (mReply) std::memcpy(grown, mReply, mCapacity);
        std::free(mReply);
        mReply = grown;
        mCapacity = static_cast<uint32_t>(capacity);
    }
    std::memcpy(mReply + mReceived, bytes, n);
    mReply[mReceived + n] = 0;
    return true;
}

// Truncated to fit mNote; a later note replaces an earlier one.
void TSimpleHttpRequest::Note(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(mNote, sizeof mNote, format, args);
    va_end(args);
}

// The worker owns the record: Run returns only after the abort flag is set, and the record is then
// deleted here.
void TSimpleHttpRequest::ThreadProc(TSimpleHttpRequest* request) {
    request->Run();
    delete request;
}

void TSimpleHttpRequest::Run() {
    std::string url = mUrl;
    // Plain-http GETs take the open-URL road; https requests and every POST crack the address and
    // connect.
    bool https = url.rfind("https:", 0) == 0;
    int status = kHttpFailed;

    if (!https && !mPost) {
        // Open-URL road: a plain GET sent by the opening call.
        win::DWORD flags = (mOptions & 1) ? inet::INTERNET_FLAG_NO_CACHE_WRITE : 0;
        // Option bit 1 keeps the reply out of the cache.
        mRequest = inet::InternetOpenUrlA(mInternet, mUrl, nullptr, 0, flags, reinterpret_cast<uintptr_t>(this));
        // An invalid-handle error means the shared root was replaced; the request retries once on
        // the current root.
        if (!mRequest && win::GetLastError() == win::ERROR_INVALID_HANDLE) {
            mInternet = ReplaceRoot(mInternet);
            ApplyTimeouts(mInternet);
            mRequest = inet::InternetOpenUrlA(mInternet, mUrl, nullptr, 0, flags, reinterpret_cast<uintptr_t>(this));
        } else if (!mRequest) {
            const win::DWORD error = win::GetLastError();
            Note("Error creating connection (InternetOpenUrl) %u: %s", error, HttpFailureWords(error));
        }
    } else {
        // Connect road. The parts get buffers as long as the URL itself.
        size_t room = url.size() + 2;
        // Each part gets two more bytes than the whole URL, so no part can outgrow its buffer.
        std::vector<char> host(room), path(room);
        inet::URL_COMPONENTSA parts;
        parts.lpszHostName = host.data();
        parts.dwHostNameLength = static_cast<win::DWORD>(room);
        parts.lpszUrlPath = path.data();
        parts.dwUrlPathLength = static_cast<win::DWORD>(room);
        if (!inet::InternetCrackUrlA(mUrl, static_cast<win::DWORD>(url.size()), 0, &parts)) {
            Note("Invalid request address: the server address could not be read (error %u)", win::GetLastError());
        } else {
            // Port 0 in the address means the scheme's default port.
            win::WORD port = parts.nPort
                                 ? parts.nPort
                                 : (https ? inet::INTERNET_DEFAULT_HTTPS_PORT : inet::INTERNET_DEFAULT_HTTP_PORT);
            mConnection = inet::InternetConnectA(mInternet, host.data(), port, nullptr, nullptr,
                                                 inet::INTERNET_SERVICE_HTTP, 0, 0);
            if (!mConnection && win::GetLastError() == win::ERROR_INVALID_HANDLE) {
                mInternet = ReplaceRoot(mInternet);
                ApplyTimeouts(mInternet);
                mConnection = inet::InternetConnectA(mInternet, host.data(), port, nullptr, nullptr,
                                                     inet::INTERNET_SERVICE_HTTP, 0, 0);
            } else if (!mConnection) {
                const win::DWORD error = win::GetLastError();
                Note(https ? "Error creating connection (HTTPS) %u: %s" : "Error creating connection (POST) %u: %s",
                     error, HttpFailureWords(error));
            }
            if (mConnection) {
                ApplyTimeouts(mConnection);
                // Form requests use POST. GET appears only on the https road, because plain-http
                // GETs never reach here.
                const char* verb = (https && !mPost) ? "GET" : "POST";
                win::DWORD flags = inet::INTERNET_FLAG_NO_CACHE_WRITE | inet::INTERNET_FLAG_PRAGMA_NOCACHE;
                if (https) flags |= inet::INTERNET_FLAG_SECURE;
                mRequest = inet::HttpOpenRequestA(mConnection, verb, path.data(), nullptr, nullptr, nullptr, flags, 0);
                if (mRequest) {
                    bool sent;
                    if (mPost) {
                        inet::HttpAddRequestHeadersA(mRequest, "Content-Type: application/x-www-form-urlencoded",
                                                     static_cast<win::DWORD>(-1), inet::HTTP_ADDREQ_FLAG_ADD);
                        // The body is the raw form text, sent without a NUL.
                        sent = inet::HttpSendRequestA(mRequest, nullptr, 0, mBody, mBodyLength);
                    } else {
                        sent = inet::HttpSendRequestA(mRequest, nullptr, 0, nullptr, 0);
                    }
                    if (!sent) {
                        const win::DWORD error = win::GetLastError();
                        Note("HTTP request to %.80s failed: %s (error %u)", host.data(), HttpFailureWords(error),
                             error);
                        inet::InternetCloseHandle(mRequest);
                        // Cleared so the reply stage below is skipped and the status stays failed.
                        mRequest = nullptr;
                    }
                }
            }
        }
    }

    if (mRequest) {
        // A reply whose status is not 2xx is a failed request.
        win::DWORD code = 0, size = sizeof code;
        // A status code that cannot be read counts as a failure and is noted as code 0.
        if (!inet::HttpQueryInfoA(mRequest, inet::HTTP_QUERY_STATUS_CODE | inet::HTTP_QUERY_FLAG_NUMBER, &code, &size,
                                  nullptr) ||
            !IsSuccessCode(code)) {
            Note("HTTP request answered with status %u", code);
        } else {
            std::vector<char> chunk(32768);
            FILE* out = nullptr;
            bool ok = true;
            // Start found the output path unwritable, so nothing is read.
            if (mOutputUnwritable) {
                status = kHttpNoOutputFile;
                ok = false;
            } else if (mOutputFile && *mOutputFile) {
                out = std::fopen(mOutputFile, "wb");
                if (!out) {
                    status = kHttpNoOutputFile;
                    ok = false;
                }
            } else {
                // With no file, an empty terminated buffer is set up first, so GetData gives ""
                // even for an empty reply.
                ok = Append("", 0);
            }
            bool finished = !ok;
            if (!ok && status != kHttpNoOutputFile) status = kHttpFailed;
            while (!finished && !mAbort.load(std::memory_order_acquire)) {
                // Yields 1 ms on each pass so the loop does not spin while data trickles in.
                win::Sleep(1);
                win::DWORD available = 0;
                if (!inet::InternetQueryDataAvailable(mRequest, &available, 0, 0)) {
                    status = kHttpFailed;
                    break;
                }
                // No more data marks the end; when a file is written, it must also close cleanly
                // for the request to count as done.
                if (available == 0) {
                    if (out && std::fclose(out) != 0)
                        status = kHttpFailed;
                    else
                        status = kHttpDone;
                    out = nullptr;
                    break;
                }
                while (available > 0) {
                    win::DWORD got = 0;
                    // At most 32768 bytes are read at a time.
                    win::DWORD want = available < chunk.size() ? available : static_cast<win::DWORD>(chunk.size());
                    if (!inet::InternetReadFile(mRequest, chunk.data(), want, &got) ||
                        (out ? std::fwrite(chunk.data(), 1, got, out) != got : !Append(chunk.data(), got))) {
                        status = kHttpFailed;
                        finished = true;
                        break;
                    }
                    mReceived += got;
                    available -= got;
                }
            }
            // A failed read or an abort leaves the file open; it is closed here and the status
            // stays failed.
            if (out) std::fclose(out);
        }
    }

    // Clean-up, then the hand-over: the result is published last.
    if (mRequest) inet::InternetCloseHandle(mRequest);
    if (mConnection) inet::InternetCloseHandle(mConnection);
    mRequest = mConnection = nullptr;
    // The status is stored after clean-up with release ordering, and only then does the worker
    // idle until the abort flag lets ThreadProc delete the record.
    mStatus.store(status, std::memory_order_release);
    while (!mAbort.load(std::memory_order_acquire)) win::Sleep(100);
}

// ---------------------------------------------------------------------------
// The client.

TSimpleHttp::TSimpleHttp() = default;

TSimpleHttp::~TSimpleHttp() { AbortRequest(); }

void TSimpleHttp::AbortRequest() {
    if (mRequest) {
        mRequest->Abort();
        mRequest = nullptr;
    }
}

// Opens the shared root early, drops any running request and starts the parameters over.
void TSimpleHttp::Reset(const char* url, bool post, const char* outputFile) {
    SharedRoot();
    mUrl = url ? url : "";
    mOutputFile = outputFile ? outputFile : "";
    mPost = post;
    mBody = TString("");
    mFirstParam = true;
    AbortRequest();
}

void TSimpleHttp::AddParam(const char* key, const char* value) {
    TString piece;
    if (mPost) {
        if (!mFirstParam) piece += '&';
    } else {
        piece += mFirstParam ? '?' : '&';
    }
    piece += TString(key ? key : "");
    piece += '=';
    piece += UrlEncode(value);
    if (mPost)
        mBody += piece;
    else
        mUrl += piece;
    mFirstParam = false;
}

void TSimpleHttp::AddParamInt(const char* key, int32_t value) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%d", value);
    AddParam(key, text);
}

void TSimpleHttp::Start(uint32_t options) {
    AbortRequest();
    inet::HINTERNET root = SharedRoot();
    if (!root) {
        Log("HTTP client: no internet handle");
        return;
    }
    // The current time-outs go onto the root before the worker starts, because the open-URL road
    // uses the root directly.
    ApplyTimeouts(root);
    auto* r = new (std::nothrow) TSimpleHttpRequest;
    if (!r) return;
    gLiveRequests.fetch_add(1);
    // The output file is resolved here, on the main thread that owns the
    // file layer; the worker only opens the native path.
    TString output;
    if (mOutputFile.Length() > 0) {
        output = ResolvePath(mOutputFile, false);
        // An empty resolved path, or one starting with '@' or '&', is marked unwritable; the
        // request still runs and ends with kHttpNoOutputFile.
        if (output.Length() == 0 || output[0] == '@' || output[0] == '&') {
            Log("HTTP client: cannot write the reply to %s", mOutputFile.CStr());
            r->mOutputUnwritable = true;
            output = TString("");
        }
    }
    r->mUrl = CopyText(mUrl.CStr());
    r->mOutputFile = CopyText(output.CStr());
    r->mBodyLength = static_cast<uint32_t>(mBody.Length());
    if (r->mBodyLength) {
        r->mBody = new (std::nothrow) uint8_t[r->mBodyLength];
        if (r->mBody) std::memcpy(r->mBody, mBody.CStr(), r->mBodyLength);
    }
    // Any failed copy drops the record; mRequest stays null from AbortRequest, so GetStatus
    // reports failure.
    if (!r->mUrl || !r->mOutputFile || (r->mBodyLength && !r->mBody)) {
        delete r;
        return;
    }
    r->mPost = mPost;
    r->mInternet = root;
    r->mOptions = options;
    try {
        // Detached: from here the worker owns the record and deletes it.
        std::thread(TSimpleHttpRequest::ThreadProc, r).detach();
    } catch (...) {
        Log("HTTP client: could not start a worker thread");
        delete r;
        return;
    }
    mRequest = r;
}

int TSimpleHttp::GetStatus() const {
    if (!mRequest) return kHttpFailed;
    int status = mRequest->GetStatus();
    // The worker's note is logged here, on the main thread that owns the log.
    if (status != kHttpRunning && !mRequest->mNoteLogged && mRequest->mNote[0]) {
        mRequest->mNoteLogged = true;
        Log("%s", mRequest->mNote);
    }
    return status;
}

const char* TSimpleHttp::GetData() const { return mRequest ? mRequest->GetData() : nullptr; }

void TSimpleHttp::SetTimeouts(uint32_t connectMs, uint32_t totalMs) {
    // A zero time-out becomes 1 ms.
    gConnectTimeoutMs.store(connectMs ? connectMs : 1);
    gTotalTimeoutMs.store(totalMs ? totalMs : 1);
}

int TSimpleHttp::GetLiveRequestCount() { return gLiveRequests.load(); }

TString UrlEncode(const char* text) {
    TString out("");
    if (!text) return out;
    // Only these bytes are escaped; every other byte, letters and digits included, is copied
    // unchanged. Example: "a b&c" gives "a%20b%26c".
    static const char kSpecial[] = " \"#$%&+,/:;<=>?@[\\]^`{|}";
    static const char kHex[] = "0123456789ABCDEF";
    std::string buffer;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::strchr(kSpecial, c)) {
            buffer += '%';
            buffer += kHex[c >> 4];
            buffer += kHex[c & 15];
        } else {
            buffer += static_cast<char>(c);
        }
    }
    out.Append(buffer.data(), static_cast<int>(buffer.size()));
    return out;
}
