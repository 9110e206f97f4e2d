/*
 * Moves and presses a pointer through a separate helper program that speaks a line protocol over
 * loopback TCP. The first PointerMove or PointerButton call creates the one THelper under a lock.
 * THelper listens on a free loopback port, starts the helper with that port number, and waits for
 * it to connect and send "ok ready". After that, each command is one line, and the call blocks
 * until the answer comes back. Any failure ends the process with exit code 3.
 */
#include "RealPointer.h"

#include <winsock2.h>

#include <cstdio>
#include <string>

namespace realinput {

namespace {

// Only whole seconds reach select below, so 20000 ms becomes a 20 s wait for the helper to
// connect.
constexpr DWORD kStartMs = 20000;

// Stops the test program: without the pointer no real-input test can run.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "real pointer: %s\n", why.c_str());
  std::fflush(stderr);
  ExitProcess(3);
}

// The connection to the helper, which connects to a port of this program.
class THelper {
 public:
  THelper() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) Fail("no winsock");
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is left at zero, so bind lets the system pick a free port. getsockname then writes
    // the chosen port back into a, and ntohs turns it into the number on the helper's command
    // line.
    int size = sizeof a;
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size) != 0)
      Fail("no port to listen on");
    // A Unix program started from here runs beside this one; its
    // connection back says it is there.
    const std::string exe = DosPathOf(CARDINIT_X_POINTER);
    std::string command = "x-pointer " + std::to_string(ntohs(a.sin_port));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessA may write into its command-line argument, so the call takes a writable
    // std::string buffer rather than a literal.
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      Fail("cannot start " + exe + " (build the native side)");
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(listener, &ready);
    timeval wait = {static_cast<long>(kStartMs / 1000), 0};
    // Winsock ignores select's first argument. Any result other than 1 means a timeout or an
    // error.
    if (select(0, &ready, nullptr, nullptr, &wait) != 1) Fail(exe + " did not connect");
    socket_ = accept(listener, nullptr, nullptr);
    closesocket(listener);
    if (socket_ == INVALID_SOCKET) Fail(exe + " did not connect");
    BOOL one = TRUE;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    const std::string greeting = ReadLine();
    if (greeting != "ok ready") Fail("x-pointer: " + greeting);
  }

  // Sends a command and waits for its answer.
  void Do(const std::string& command) {
    const std::string line = command + "\n";
    if (send(socket_, line.data(), static_cast<int>(line.size()), 0) != static_cast<int>(line.size()))
      Fail("the pointer's helper is gone");
    const std::string answer = ReadLine();
    // Only the first two characters are checked, so any answer starting with "ok" counts as
    // success.
    if (answer.compare(0, 2, "ok") != 0) Fail(command + ": " + answer);
  }

 private:
  std::string ReadLine() {
    for (;;) {
      const size_t eol = pending_.find('\n');
      if (eol != std::string::npos) {
        std::string line = pending_.substr(0, eol);
        pending_.erase(0, eol + 1);
        return line;
      }
      char buf[256];
      const int n = recv(socket_, buf, sizeof buf, 0);
      // A closed or failed connection comes back as an "err" line, which Do turns into Fail.
      if (n <= 0) return "err the connection ended";
      pending_.append(buf, static_cast<size_t>(n));
    }
  }

  SOCKET socket_ = INVALID_SOCKET;
  std::string pending_;
};

// One helper for the program, used by any of its threads in turn; it
// lives until the program ends.
void Do(const std::string& command) {
  // The lock and the helper are created on first use and never freed, so the helper's socket stays
  // open until the process exits.
  static CRITICAL_SECTION* lock = [] {
    auto* cs = new CRITICAL_SECTION;
    InitializeCriticalSection(cs);
    return cs;
  }();
  static THelper* helper = nullptr;
  EnterCriticalSection(lock);
  if (!helper) helper = new THelper;
  helper->Do(command);
  LeaveCriticalSection(lock);
}

}  // namespace

std::string DosPathOf(const char* unixPath) {
  using ToDos = WCHAR*(CDECL*)(const char*);
  const auto toDos = reinterpret_cast<ToDos>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
  if (WCHAR* dos = toDos ? toDos(unixPath) : nullptr) {
    char path[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, dos, -1, path, sizeof path, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, dos);
    return path;
  }
  // If Wine's converter is absent or fails, the path is mapped by hand: for example,
  // "/opt/x-pointer" becomes "Z:\opt\x-pointer".
  std::string path = std::string("Z:") + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

void PointerMove(POINT p) { Do("move " + std::to_string(p.x) + " " + std::to_string(p.y)); }

// For example, PointerButton(3, true) sends the line "press 3".
void PointerButton(int button, bool down) { Do((down ? "press " : "release ") + std::to_string(button)); }

}  // namespace realinput
