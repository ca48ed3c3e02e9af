#pragma once
// WinINet over libcurl: the calls the HTTP client makes, with WinINet's
// handles, flags and error codes. Handles live in a locked registry, so a
// handle closed on one thread is merely invalid (ERROR_INVALID_HANDLE) on
// another; each request owns one curl handle and is used by one thread.
// HTTPS always verifies the server's certificate chain and host name.
#include <cstdint>

#include "platform/win32/Win32Types.h"

namespace inet {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::TRUE;
using win::WORD;
using HINTERNET = void*;
using DWORD_PTR = uintptr_t;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr WORD INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr WORD INTERNET_DEFAULT_HTTPS_PORT = 443;

constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
constexpr DWORD HTTP_ADDREQ_FLAG_ADD = 0x20000000;

constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

// Options: time-outs in milliseconds. The connect time-out bounds the
// connection set-up, the receive time-out the whole exchange. Set on the
// root handle, they pass to the connections and requests made from it.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;

constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_INVALID_CA = 12045;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;

// The parts of a URL. A part is asked for by a non-null buffer of
// length bytes (room for the text and its terminator); a part that does not
// fit fails the split with ERROR_INSUFFICIENT_BUFFER.
struct URL_COMPONENTSA {
    DWORD dwStructSize = sizeof(URL_COMPONENTSA);
    char* lpszScheme = nullptr;
    DWORD dwSchemeLength = 0;
    WORD nPort = 0;
    char* lpszHostName = nullptr;
    DWORD dwHostNameLength = 0;
    char* lpszUrlPath = nullptr;  // path and query
    DWORD dwUrlPathLength = 0;
};

HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy, const char* proxyBypass, DWORD flags);
// A plain HTTP GET of the URL, sent at once.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);
BOOL InternetCrackUrlA(const char* url, DWORD urlLength, DWORD flags, URL_COMPONENTSA* components);
HINTERNET InternetConnectA(HINTERNET internet, const char* host, WORD port, const char* user, const char* password,
                           DWORD service, DWORD flags, DWORD_PTR context);
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* objectName, const char* version,
                           const char* referrer, const char** acceptTypes, DWORD flags, DWORD_PTR context);
// headersLength (DWORD)-1: the headers are a terminated text.
BOOL HttpAddRequestHeadersA(HINTERNET request, const char* headers, DWORD headersLength, DWORD modifiers);
// Sends the request and waits for the reply's status line and headers.
BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength, const void* optional,
                      DWORD optionalLength);
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index);
BOOL InternetSetOptionA(HINTERNET handle, DWORD option, void* buffer, DWORD bufferLength);
// Waits for reply bytes; 0 available means the reply has ended.
BOOL InternetQueryDataAvailable(HINTERNET request, DWORD* available, DWORD flags, DWORD_PTR context);
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read);
BOOL InternetCloseHandle(HINTERNET handle);

}  // namespace inet
