// x-pointer: the X server's own pointer, moved and pressed through its test
// extension (XTEST), for the Windows tests' real mouse. Input made this way
// reaches Wine as a hand's does: as the X server's events, in the order the
// server made them, each carrying the place it happened. (Input injected
// through Wine's SendInput is placed by Wine's own idea of the pointer,
// which a program's late reading of earlier X events can still move.)
//
// usage: x-pointer PORT
//   Connects to 127.0.0.1:PORT (the test program listens there) and takes
//   one command a line, answering each with "ok" or "err <why>":
//     move X Y          the pointer to the root window's point X,Y
//     press N           button N (1 left, 2 middle, 3 right) down
//     release N         the same button up
//   Each answer comes once the X server has handled the request. Ends when
//   the connection closes. The display is $DISPLAY.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Reads one line from the connection (without its end); false at its end.
bool ReadLine(int fd, std::string& pending, std::string& line) {
  for (;;) {
    const size_t eol = pending.find('\n');
    if (eol != std::string::npos) {
      line = pending.substr(0, eol);
      pending.erase(0, eol + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
  }
}

bool Send(int fd, const std::string& text) {
  const std::string out = text + "\n";
  return write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
}

int ConnectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Carries out one command; the answer.
std::string Handle(Display* display, const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "move") {
    int x = 0, y = 0;
    if (!(in >> x >> y)) return "err move needs X Y";
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    return "ok";
  }
  if (verb == "press" || verb == "release") {
    unsigned button = 0;
    if (!(in >> button) || button < 1 || button > 5) return "err " + verb + " needs a button 1-5";
    XTestFakeButtonEvent(display, button, verb == "press" ? True : False, CurrentTime);
    XSync(display, False);
    return "ok";
  }
  return "err unknown command " + verb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x-pointer PORT\n");
    return 2;
  }
  const int fd = ConnectTo(std::atoi(argv[1]));
  if (fd < 0) {
    std::fprintf(stderr, "x-pointer: no connection to port %s\n", argv[1]);
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
    Send(fd, display ? "err the X server has no XTEST" : "err no X display");
    return 1;
  }
  Send(fd, "ok ready");
  std::string pending, line;
  while (ReadLine(fd, pending, line))
    if (!Send(fd, Handle(display, line))) break;
  XCloseDisplay(display);
  close(fd);
  return 0;
}
