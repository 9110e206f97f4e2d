// A window for the driver's real-pointer test: PointerProbe [late]. Its
// window, captioned "PointerProbe", stands at 100,100, 400 x 200, and tells
// in its caption where the left button went down on it last: "down X Y"
// (screen). With "late" a thread of its own puts the system's idea of the
// pointer back on the window's left quarter again and again, as a program
// that reads the X server's earlier reports of the pointer late does
// (through the report path of Wine's X driver, which moves no X pointer).
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr POINT kLatePlace = {200, 200};

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN: {
      POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(hwnd, &p);
      char text[64];
      std::snprintf(text, sizeof text, "down %ld %ld", p.x, p.y);
      SetWindowTextA(hwnd, text);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

DWORD WINAPI ReportLate(void*) {
  using SendReport = BOOL(CDECL*)(HWND, const INPUT*, const void*);
  const auto send = reinterpret_cast<SendReport>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("win32u.dll"), "__wine_send_input")));
  if (!send) return 1;
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = kLatePlace.x;
  in.mi.dy = kLatePlace.y;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  for (;;) {
    send(nullptr, &in, nullptr);
    Sleep(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = "PointerProbe";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "PointerProbe", "PointerProbe", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 400,
                              200, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 1;
  if (argc > 1 && std::strcmp(argv[1], "late") == 0) CloseHandle(CreateThread(nullptr, 0, ReportLate, nullptr, 0, nullptr));
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
