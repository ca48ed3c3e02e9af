// The HTTP client against a loopback server: encoding checked by an
// independent decoder, the outcome of each kind of reply, aborts and
// time-outs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LoopbackServer.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/services/TSimpleHttp.h"
#include "tests/harness/TestHarness.h"

namespace {

using namespace std::chrono_literals;

// Polls every 2 ms until the request leaves kHttpRunning or the limit passes. On a time-out it
// returns kHttpRunning, so the caller's expectation fails instead of hanging.
int WaitFinished(TSimpleHttp& http, std::chrono::milliseconds limit = 10s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (http.GetStatus() == kHttpRunning && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    return http.GetStatus();
}

// Polls the class-wide count of live requests. Tests call this after their TSimpleHttp objects are
// gone, so it also covers work that outlives them.
bool WaitNoLiveRequests(std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (TSimpleHttp::GetLiveRequestCount() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    return TSimpleHttp::GetLiveRequestCount() == 0;
}

// Decodes a form body with Python's urllib; the value comes back as hex.
std::string PythonDecode(const std::string& body, const std::string& key) {
    // The body goes through a file named in argv rather than the command line, so no byte passes
    // through shell quoting. Latin-1 maps each byte to one code point, so the hex output compares
    // byte for byte with Hex, and keep_blank_values keeps empty fields.
    std::string file = testharness::TestDir() + "/body.txt";
    testharness::WriteFile(file, body);
    std::string cmd =
        "python3 -c \"import sys,urllib.parse;"
        "d=dict(urllib.parse.parse_qsl(open(sys.argv[1],'rb').read().decode('latin-1'),"
        "keep_blank_values=True,encoding='latin-1'));"
        "print(d['" +
        key + "'].encode('latin-1').hex())\" " + file;
    FILE* p = popen(cmd.c_str(), "r");
    // "<no python>" can never equal a hex string, so a missing interpreter fails the comparison.
    if (!p) return "<no python>";
    char line[8192] = {};
    // Only the first line is read, at most 8191 characters; the 255 test bytes need 510.
    std::string out = fgets(line, sizeof line, p) ? line : "";
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Produces two lowercase hex digits per byte, the same form Python's bytes.hex() prints.
std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string h;
    for (unsigned char c : s) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

}  // namespace

TEST(SimpleHttp, NoRequestIsFailedWithoutData) {
    TSimpleHttp http;
    EXPECT_EQ(http.GetStatus(), kHttpFailed);
    EXPECT_EQ(http.GetData(), nullptr);
    // Reset alone starts nothing, so the status stays failed and no data appears.
    http.Reset("http://127.0.0.1:1/", true, nullptr);
    EXPECT_EQ(http.GetStatus(), kHttpFailed);
    EXPECT_EQ(http.GetData(), nullptr);
}

TEST(SimpleHttp, FormBodyAndQueryAreEncodedAsAnIndependentDecoderReadsThem) {
    loopback::Server server([](const loopback::Request&) { return loopback::Reply{200, "ok"}; });
    std::string tricky;
    // This covers every byte from 1 to 255; NUL is left out because parameters are C strings.
    for (int c = 1; c < 256; ++c) tricky += static_cast<char>(c);
    {
        TSimpleHttp http;
        http.Reset(server.Url("/form").c_str(), true, nullptr);
        http.AddParam("name", "a b&c");
        http.AddParamInt("n", 5);
        http.AddParam("all", tricky.c_str());
        http.Start(1);
        ASSERT_EQ(WaitFinished(http), kHttpDone);
        EXPECT_STREQ(http.GetData(), "ok");
    }
    {
        TSimpleHttp http;
        http.Reset(server.Url("/get").c_str(), false, nullptr);
        http.AddParam("name", "a b&c");
        http.AddParamInt("n", 5);
        http.Start(1);
        ASSERT_EQ(WaitFinished(http), kHttpDone);
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    // A blank is sent as %20 and "&" as %26, so the form's separators stay unambiguous.
    EXPECT_EQ(requests[0].body.rfind("name=a%20b%26c&n=5&all=", 0), 0u) << requests[0].body;
    // Raw CR, LF, "~" and UTF-8 bytes pass unencoded; "+" never stands for a blank.
    EXPECT_NE(requests[0].body.find("\n\x0b\x0c\r"), std::string::npos);
    EXPECT_NE(requests[0].body.find("~\x7f\x80"), std::string::npos);
    EXPECT_EQ(PythonDecode(requests[0].body, "all"), Hex(tricky));
    EXPECT_EQ(requests[1].method, "GET");
    // For GET the same encoding is appended to the path after "?", and the request has no body.
    EXPECT_EQ(requests[1].target, "/get?name=a%20b%26c&n=5");
    EXPECT_EQ(UrlEncode(nullptr).Length(), 0);
    EXPECT_STREQ(UrlEncode("").CStr(), "");
}

TEST(SimpleHttp, OutcomeOfEachKindOfReply) {
    std::string big(100000, 'x');
    // Every 7th byte is set to a letter, so a misplaced or repeated piece of the reply changes the
    // comparison.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    loopback::Server server([&](const loopback::Request& r) {
        if (r.target == "/missing") return loopback::Reply{404, "<html>not here</html>"};
        if (r.target == "/error") return loopback::Reply{500, "oops"};
        if (r.target == "/empty") return loopback::Reply{200, ""};
        if (r.target == "/big") return loopback::Reply{200, big, 4, 5};
        return loopback::Reply{200, "file body"};
    });
    struct Case {
        std::string url;
        const char* output;
        int status;
        const char* data;  // null: no data
    } cases[] = {
        {server.Url("/missing"), nullptr, kHttpFailed, nullptr},
        {server.Url("/error"), nullptr, kHttpFailed, nullptr},
        {server.Url("/empty"), nullptr, kHttpDone, ""},
        {"http://127.0.0.1:1/refused", nullptr, kHttpFailed, nullptr},
        {"ftp://127.0.0.1/", nullptr, kHttpFailed, nullptr},
        {server.Url("/file"), "user:replies/reply.txt", kHttpDone, nullptr},
        {server.Url("/file"), "assets/cannot/be/written.txt", kHttpNoOutputFile, nullptr},
    };
    std::filesystem::create_directories(testharness::TestDir() + "/user");
    SetDataFolders((testharness::TestDir() + "/user").c_str(), testharness::TestDir().c_str(),
                   testharness::TestDir().c_str());
    std::filesystem::create_directories(testharness::TestDir() + "/user/replies");
    for (const Case& c : cases) {
        TSimpleHttp http;
        http.Reset(c.url.c_str(), true, c.output);
        http.AddParam("k", "v");
        http.Start(1);
        EXPECT_EQ(WaitFinished(http), c.status) << c.url;
        if (c.data)
            EXPECT_STREQ(http.GetData(), c.data) << c.url;
        else
            EXPECT_EQ(http.GetData(), nullptr) << c.url;
    }
    EXPECT_EQ(testharness::ReadFile(testharness::TestDir() + "/user/replies/reply.txt"), "file body");
    {
        TSimpleHttp http;
        http.Reset(server.Url("/big").c_str(), true, nullptr);
        http.Start(1);
        ASSERT_EQ(WaitFinished(http), kHttpDone);
        EXPECT_EQ(std::string(http.GetData()), big);
    }
    // The data folders are cleared so later tests do not write into this test's folders.
    SetDataFolders(TString(), TString(), TString());
    EXPECT_TRUE(WaitNoLiveRequests());
}

TEST(SimpleHttp, AbortDuringASlowReplyFreesEverythingWithoutWaiting) {
    loopback::Server server([](const loopback::Request&) {
        // The reply arrives in slow pieces. Waiting until two pieces have been sent guarantees the
        // request is stopped midway through its body.
        return loopback::Reply{200, std::string(4000, 'z'), 40, 50};
    });
    {
        TSimpleHttp http;
        http.Reset(server.Url().c_str(), true, nullptr);
        http.Start(1);
        auto end = std::chrono::steady_clock::now() + 5s;
        while (server.PiecesSent() < 2 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
        EXPECT_EQ(http.GetStatus(), kHttpRunning);
        // A second start abandons the first request; destruction the second.
        http.Start(1);
    }
    // Both abandoned requests must be gone within five seconds, although the server still holds
    // unsent data.
    EXPECT_TRUE(WaitNoLiveRequests());
    server.Stop();
}

TEST(SimpleHttp, StalledServerEndsInFailureWithinTheTimeOut) {
    loopback::Server server([](const loopback::Request&) {
        loopback::Reply r;
        r.stall = true;
        return r;
    });
    // The shortened time-outs make the stalled reply fail in under three seconds. They are set
    // back to 10000 and 30000 before the test ends.
    TSimpleHttp::SetTimeouts(500, 600);
    TSimpleHttp http;
    http.Reset(server.Url().c_str(), true, nullptr);
    auto start = std::chrono::steady_clock::now();
    http.Start(1);
    EXPECT_EQ(WaitFinished(http, 5s), kHttpFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    TSimpleHttp::SetTimeouts(10000, 30000);
    http.Reset("", true, nullptr);
    server.Stop();
    EXPECT_TRUE(WaitNoLiveRequests());
}

namespace {

// One Python HTTP server on two loopback ports: one speaks TLS with a
// certificate made a moment ago (no authority vouches for it, though it names
// 127.0.0.1), the other plain HTTP. Every request it receives is written to
// requests.txt as "METHOD path".
const char kTwoPortServer[] = R"(
import http.server, os, ssl, sys, threading
folder = sys.argv[1]
log = open(os.path.join(folder, 'requests.txt'), 'a', buffering=1)
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self): self.answer()
    def do_POST(self):
        self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.answer()
    def answer(self):
        log.write(self.command + ' ' + self.path + '\n')
        self.send_response(200)
        self.send_header('Content-Length', '6')
        self.end_headers()
        self.wfile.write(b'served')
    def log_message(self, *args): pass
plain = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
secure = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(folder, 'cert.pem'), os.path.join(folder, 'key.pem'))
secure.socket = context.wrap_socket(secure.socket, server_side=True)
for server in (plain, secure):
    threading.Thread(target=server.serve_forever, daemon=True).start()
with open(os.path.join(folder, 'ports.tmp'), 'w') as f:
    f.write('%d %d' % (secure.server_address[1], plain.server_address[1]))
os.rename(os.path.join(folder, 'ports.tmp'), os.path.join(folder, 'ports'))
sys.stdin.read()
)";

// Runs the Python server in a child process whose standard input is a pipe. The script blocks
// reading stdin, so it lives exactly as long as the pipe's write end stays open here. The script
// writes "ports.tmp" and renames it, so the polling loop never sees a half-written ports file.
class TwoPortServer {
public:
    explicit TwoPortServer(const std::string& folder) : mFolder(folder) {
        std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            folder + "/key.pem' -out '" + folder + "/cert.pem' >/dev/null 2>&1";
        // If openssl, the pipe or the child fails, both ports stay 0 and Ready returns false.
        if (std::system(make.c_str()) != 0) return;
        testharness::WriteFile(folder + "/server.py", kTwoPortServer);
        int input[2];
        if (pipe(input) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            dup2(input[0], 0);
            close(input[1]);
            execlp("python3", "python3", (folder + "/server.py").c_str(), folder.c_str(), static_cast<char*>(nullptr));
            // _exit leaves the child without running the test process's exit handlers when exec
            // fails.
            _exit(127);
        }
        close(input[0]);
        mInput = input[1];
        auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end) {
            std::string ports = testharness::ReadFile(folder + "/ports");
            // Both port numbers must parse; until the file appears, the loop retries every 20 ms
            // for up to 20 s.
            if (std::sscanf(ports.c_str(), "%d %d", &mSecurePort, &mPlainPort) == 2) break;
            std::this_thread::sleep_for(20ms);
        }
    }
    ~TwoPortServer() {
        // Closing the pipe ends the script's stdin read. SIGTERM and waitpid then reap the child
        // either way.
        if (mInput >= 0) close(mInput);  // the server ends at the end of its input
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    bool Ready() const { return mSecurePort > 0 && mPlainPort > 0; }
    std::string Url(bool secure, const std::string& path) const {
        return (secure ? "https://127.0.0.1:" + std::to_string(mSecurePort)
                       : "http://127.0.0.1:" + std::to_string(mPlainPort)) +
               path;
    }
    std::string Requests() const { return testharness::ReadFile(mFolder + "/requests.txt"); }

private:
    std::string mFolder;
    pid_t mPid = -1;
    int mInput = -1;
    int mSecurePort = 0;
    int mPlainPort = 0;
};

}  // namespace

TEST(SimpleHttp, AServerNoAuthorityVouchesForIsRefusedAndHearsNoRequest) {
    TwoPortServer server(testharness::TestDir());
    ASSERT_TRUE(server.Ready()) << "openssl and python3 make the test's server";
    // The log is written into the test folder and closed before it is read, so the handshake error
    // can be found there.
    InitLog(testharness::TestDir().c_str());
    struct Case {
        bool secure;
        bool post;
        int status;
    } cases[] = {{true, true, kHttpFailed}, {true, false, kHttpFailed}, {false, true, kHttpDone}};
    for (const Case& c : cases) {
        TSimpleHttp http;
        http.Reset(server.Url(c.secure, c.post ? "/post" : "/get").c_str(), c.post, nullptr);
        http.AddParam("password", "secret");
        http.Start(1);
        EXPECT_EQ(WaitFinished(http), c.status) << c.secure << c.post;
        if (c.status == kHttpDone) {
            EXPECT_STREQ(http.GetData(), "served");
        }
    }
    InitLog(nullptr);
    // Refused at the handshake, with the invalid-authority error; nothing of
    // the requests reached the server.
    EXPECT_NE(testharness::ReadFile(testharness::TestDir() + "/logfile.txt").find("(error 12045)"), std::string::npos)
        << testharness::ReadFile(testharness::TestDir() + "/logfile.txt");
    // Only the plain POST was recorded, so neither TLS request got past the handshake.
    EXPECT_EQ(server.Requests(), "POST /post\n");
    EXPECT_TRUE(WaitNoLiveRequests());
}

// Offline, or with a server name no resolver knows, the log says so in
// words and keeps the error's number.
TEST(SimpleHttp, AnUnknownServerNameIsLoggedInWords) {
    for (bool post : {true, false}) {
        SCOPED_TRACE(post);
        InitLog(testharness::TestDir().c_str());
        TSimpleHttp http;
        http.Reset("http://hiscores.verdalune.invalid/scores", post, nullptr);
        http.Start(1);
        EXPECT_EQ(WaitFinished(http), kHttpFailed);
        InitLog(nullptr);
        const std::string log = testharness::ReadFile(testharness::TestDir() + "/logfile.txt");
        EXPECT_NE(log.find("the server's name was not found"), std::string::npos) << log;
        EXPECT_NE(log.find("12007"), std::string::npos) << log;
    }
    EXPECT_TRUE(WaitNoLiveRequests());
}

TEST(SimpleHttp, ALongAddressArrivesWholeAndALongUnknownHostFailsCleanly) {
    loopback::Server server([](const loopback::Request&) { return loopback::Reply{200, "long"}; });
    std::string path = "/go/";
    // Segments are appended until the path reaches 900 characters; the 300-character query then
    // makes it longer still.
    for (int i = 0; path.size() < 900; ++i) path += "segment" + std::to_string(i) + "/";
    path += "end?query=" + std::string(300, 'q');
    for (bool post : {true, false}) {
        TSimpleHttp http;
        http.Reset(server.Url(path).c_str(), post, nullptr);
        http.Start(1);
        ASSERT_EQ(WaitFinished(http), kHttpDone) << post;
        EXPECT_STREQ(http.GetData(), "long");
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // POST and GET must both deliver the path and query unchanged.
    EXPECT_EQ(requests[0].target, path);
    EXPECT_EQ(requests[1].target, path);
    // Labels longer than a name may hold: no resolver answers them.
    std::string host;
    // Each label is 70 bytes, above the 63-byte DNS label limit, and the ten labels with their
    // dots total 710 bytes. No lookup can succeed, and the request must fail with no data.
    for (int i = 0; i < 10; ++i) host += std::string(70, static_cast<char>('a' + i)) + ".";
    for (bool post : {true, false}) {
        TSimpleHttp http;
        http.Reset(("http://" + host + "invalid" + path).c_str(), post, nullptr);
        http.Start(1);
        EXPECT_EQ(WaitFinished(http), kHttpFailed) << post;
        EXPECT_EQ(http.GetData(), nullptr);
    }
    server.Stop();
    EXPECT_TRUE(WaitNoLiveRequests());
}
