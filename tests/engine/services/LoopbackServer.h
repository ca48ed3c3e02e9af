/*
 * Binds a listening socket to a free loopback port in the constructor and runs Loop on a
 * background thread, which polls that socket every 50 ms so it can notice mStop. Each accepted
 * connection is handled to completion by Serve before the next accept. Serve reads the headers and
 * a Content-Length body, records the Request under mLock, asks the handler for a Reply and writes
 * it. mStop is the only signal from the test thread to the server thread; every wait on that
 * thread checks it between short polls or sleeps.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the HTTP client and hiscore tests. It
// serves one connection at a time on its own thread; the handler chooses the
// reply: status, body, sent in slow pieces, or no reply at all. Every request
// is recorded. Stop() ends it within a fraction of a second.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

// Filled by Serve: method and target from the request line, the Content-Type value, and everything
// read after the blank line, which is at least Content-Length bytes.
struct Request {
    std::string method;
    std::string target;
    std::string contentType;
    std::string body;
};

// Aggregate order matters to the tests: Reply{500, "x"} sets status and body, and Reply{200, "",
// 1, 0, true} is a stall.
struct Reply {
    int status = 200;
    std::string body;
    int pieces = 1;        // the body is sent in this many pieces
    int pieceDelayMs = 0;  // pause before each piece
    bool stall = false;    // read the request, then send nothing until stopped
};

// Decodes a form body: "+" is a blank, "%XX" a byte.
inline std::map<std::string, std::string> ParseForm(const std::string& body) {
    std::map<std::string, std::string> out;
    // A '%' needs two characters after it to be decoded; with fewer left, as in "a%4", it is
    // copied as is. std::stoi reads up to the first non-hex character and throws if the first one
    // is not hex.
    auto decode = [](const std::string& s) {
        std::string r;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+')
                r += ' ';
            else if (s[i] == '%' && i + 2 < s.size()) {
                r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else
                r += s[i];
        }
        return r;
    };
    size_t start = 0;
    // Using <= lets the segment after a trailing '&' be looked at; it is empty and skipped, as are
    // those from "&&". A pair without '=' maps to an empty value, and a repeated key keeps its
    // last value: "a=1&b&a=2" gives {a: "2", b: ""}.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            out[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return out;
}

class Server {
public:
    using Handler = std::function<Reply(const Request&)>;

    // Port 0 lets the kernel choose; getsockname reads the chosen port back, so Port() and Url()
    // work as soon as the constructor returns. listen runs before the thread starts, so an early
    // client waits in the backlog of 8.
    explicit Server(Handler handler) : mHandler(std::move(handler)) {
        mListen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        listen(mListen, 8);
        mThread = std::thread([this] { Loop(); });
    }
    ~Server() { Stop(); }

    void Stop() {
        // exchange makes a second Stop, such as the destructor's after an explicit call, return at
        // once. The join waits at most about one 50 ms poll or one short sleep in Serve, and the
        // socket is closed only after the thread has ended.
        if (mStop.exchange(true)) return;
        if (mThread.joinable()) mThread.join();
        close(mListen);
    }

    int Port() const { return mPort; }
    std::string Url(const std::string& path = "/go/hiscore") const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    // Returns a copy taken under the lock, so it can be read while the server thread is still
    // appending.
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mLock);
        return mRequests;
    }
    // Pieces of slow replies sent so far.
    int PiecesSent() const { return mPiecesSent.load(); }

private:
    // A timeout and a poll error both give false; callers just loop and recheck mStop.
    bool WaitReadable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    void Loop() {
        // Serve runs on this thread, so a second client waits in the backlog until the first
        // connection is closed; a failed accept is simply retried.
        while (!mStop) {
            if (!WaitReadable(mListen, 50)) continue;
            int fd = accept(mListen, nullptr, nullptr);
            if (fd < 0) continue;
            Serve(fd);
            close(fd);
        }
    }

    void Serve(int fd) {
        std::string data;
        char buf[4096];
        size_t headerEnd;
        // One 5 second deadline covers both header and body reads; on expiry, a closed peer or
        // Stop, the connection is dropped without recording a request or calling the handler.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (mStop || std::chrono::steady_clock::now() > deadline) return;
            if (!WaitReadable(fd, 50)) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
        }
        Request req;
        std::string head = data.substr(0, headerEnd);
        // The request line splits at its first two blanks: "POST /servlet/exitStats HTTP/1.1"
        // gives "POST" and "/servlet/exitStats".
        size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        req.method = head.substr(0, sp1);
        req.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t length = 0;
        // pos starts at the first CRLF, so the request line is skipped. Header names match as
        // case-insensitive prefixes. "content-length:" is 15 characters and stoul skips the blank
        // after it, while the Content-Type value starts two characters after the colon.
        size_t pos = head.find("\r\n");
        while (pos != std::string::npos && pos < head.size()) {
            size_t next = head.find("\r\n", pos + 2);
            std::string line = head.substr(pos + 2, (next == std::string::npos ? head.size() : next) - pos - 2);
            std::string lower = line;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.rfind("content-length:", 0) == 0) length = std::stoul(line.substr(15));
            if (lower.rfind("content-type:", 0) == 0) req.contentType = line.substr(line.find(':') + 2);
            pos = next;
        }
        // Bytes that came with the headers already belong to the body. Without Content-Length,
        // length stays 0 and the body is just those bytes.
        req.body = data.substr(headerEnd + 4);
        while (req.body.size() < length) {
            if (mStop || std::chrono::steady_clock::now() > deadline) return;
            if (!WaitReadable(fd, 50)) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.body.append(buf, static_cast<size_t>(n));
        }
        {
            // Recorded before the handler runs, so a stalled request still shows in Requests().
            std::lock_guard<std::mutex> lock(mLock);
            mRequests.push_back(req);
        }
        Reply reply = mHandler(req);
        // A stall writes nothing and keeps this connection, and with it the whole loop, busy until
        // Stop; this lets tests exercise client timeouts.
        if (reply.stall) {
            while (!mStop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: text/xml\r\n" +
                          "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (!SendAll(fd, out)) return;
        int pieces = reply.pieces < 1 ? 1 : reply.pieces;
        // Ceiling division: a 10 byte body in 3 pieces gives step 4 and chunks of 4, 4 and 2. An
        // empty body sends only the header and counts no piece.
        size_t step = (reply.body.size() + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces);
        for (size_t at = 0; at < reply.body.size(); at += step) {
            // The delay runs in 10 ms steps so Stop can cut it short, and it comes before every
            // piece, including the first.
            for (int waited = 0; waited < reply.pieceDelayMs; waited += 10) {
                if (mStop) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!SendAll(fd, reply.body.substr(at, step))) return;
            // Counts every piece written for any reply, single-piece ones included, across all
            // connections.
            ++mPiecesSent;
        }
    }

    // send may write only part of the string, so it loops. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of SIGPIPE, and an error or a zero return gives false.
    static bool SendAll(int fd, const std::string& s) {
        size_t sent = 0;
        while (sent < s.size()) {
            ssize_t n = send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    Handler mHandler;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mPiecesSent{0};
    std::thread mThread;
    // Guards mRequests only; the counters and the stop flag are atomics.
    std::mutex mLock;
    std::vector<Request> mRequests;
};

}  // namespace loopback
