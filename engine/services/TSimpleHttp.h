#pragma once
// TSimpleHttp: the engine's HTTP client. One object prepares one request at
// a time (URL, form parameters, method, optional output file), runs it on a
// worker thread of its own and is polled for the outcome on the main thread.
// The owner never waits for a worker: aborting hands the request record over
// to the worker, which frees it.
#include <atomic>
#include <cstdint>

#include "engine/foundation/TString.h"

// Statuses of a request.
enum : int {
    kHttpRunning = 0,
    kHttpDone = 1,
    kHttpFailed = 2,
    kHttpNoOutputFile = 3,
};

// One running request, shared by its owner and its worker thread until the
// owner sets the abort flag; from then on it belongs to the worker.
struct TSimpleHttpRequest {
    char* mUrl = nullptr;
    char* mOutputFile = nullptr;  // resolved native path; empty: reply to memory
    uint8_t* mBody = nullptr;
    uint32_t mBodyLength = 0;
    void* mInternet = nullptr;
    void* mConnection = nullptr;
    void* mRequest = nullptr;
    uint32_t mReceived = 0;
    uint32_t mCapacity = 0;
    uint32_t mOptions = 0;
    char* mReply = nullptr;
    std::atomic<bool> mAbort{false};
    bool mPost = false;
    bool mOutputUnwritable = false;  // an output file was asked for but has no disk path
    std::atomic<int> mStatus{kHttpRunning};

    void Abort() { mAbort.store(true, std::memory_order_release); }
    int GetStatus() const { return mStatus.load(std::memory_order_acquire); }
    // The reply text once the status is done, else null.
    const char* GetData() const { return GetStatus() == kHttpDone ? mReply : nullptr; }
    // Appends n reply bytes, growing the buffer by doubling; keeps it terminated.
    bool Append(const char* bytes, uint32_t n);

    // The worker's one log line, logged by the owner once it sees the result.
    char mNote[320] = {};
    bool mNoteLogged = false;
    void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static void ThreadProc(TSimpleHttpRequest* request);
    void Run();
    ~TSimpleHttpRequest();
};

class TSimpleHttp {
public:
    TSimpleHttp();
    virtual ~TSimpleHttp();
    TSimpleHttp(const TSimpleHttp&) = delete;
    TSimpleHttp& operator=(const TSimpleHttp&) = delete;

    // Prepares a new request: the URL, POST (true) or GET, and an engine
    // path that receives the reply (null: the reply stays in memory).
    // Aborts a running request.
    void Reset(const char* url, bool post, const char* outputFile);
    // Adds a form parameter (POST body) or a query parameter (GET URL); the
    // value is URL-encoded, the key is not.
    void AddParam(const char* key, const char* value);
    void AddParamInt(const char* key, int32_t value);
    // Starts the request on a worker thread. Option bit 0: the reply is not
    // written to a cache. (No option weakens the HTTPS checks.)
    void Start(uint32_t options);
    // 0 running, 1 done, 2 failed (also when no request is held), 3 the
    // output file could not be opened.
    int GetStatus() const;
    // The reply text once done (empty text for an empty reply; null when the
    // reply went to a file), else null.
    const char* GetData() const;

    // Time-outs of every later request, in milliseconds: connection set-up
    // and the whole exchange. Defaults: 10 s and 30 s.
    static void SetTimeouts(uint32_t connectMs, uint32_t totalMs);
    // Request records not yet freed by their workers (for tests).
    static int GetLiveRequestCount();

private:
    void AbortRequest();

    TString mUrl;
    TString mOutputFile;
    TString mBody;
    bool mFirstParam = true;
    bool mPost = true;
    TSimpleHttpRequest* mRequest = nullptr;
};

// Percent-encodes the 24 characters that have a meaning in URLs and forms
// (space as "%20"); every other byte, UTF-8 and control bytes included, is
// copied unchanged.
TString UrlEncode(const char* text);
