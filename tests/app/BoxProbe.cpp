// Shows one message box: BoxProbe <caption> <text> <flags> [late]; the
// answer is the exit code. Lets the driver's box reading be tested on its
// own. With "late" the box shows its icon in its place only once it has
// moved 40 pixels down, 400 ms after it came, as a box that fits a frame
// of its own round itself a moment after it shows: where the icon first
// was, there is only the box's face.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

HHOOK g_hook = nullptr;
HWND g_box = nullptr;
HWND g_icon = nullptr;
WNDPROC g_iconProc = nullptr;
bool g_moved = false;

LRESULT CALLBACK LateIconProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT && !g_moved) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return CallWindowProcW(g_iconProc, hwnd, msg, wParam, lParam);
}

void CALLBACK MoveBox(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  RECT r;
  GetWindowRect(g_box, &r);
  g_moved = true;
  SetWindowPos(g_box, nullptr, r.left, r.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (g_icon) InvalidateRect(g_icon, nullptr, TRUE);
}

BOOL CALLBACK FindIcon(HWND child, LPARAM) {
  char cls[16] = {};
  GetClassNameA(child, cls, sizeof cls);
  if (lstrcmpiA(cls, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    g_icon = child;
    return FALSE;
  }
  return TRUE;
}

LRESULT CALLBACK OnActivate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && !g_box) {
    g_box = reinterpret_cast<HWND>(wParam);
    EnumChildWindows(g_box, FindIcon, 0);
    if (g_icon)
      g_iconProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(g_icon, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LateIconProc)));
    SetTimer(nullptr, 0, 400, MoveBox);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 99;
  if (argc > 4 && std::strcmp(argv[4], "late") == 0)
    g_hook = SetWindowsHookExW(WH_CBT, OnActivate, nullptr, GetCurrentThreadId());
  return MessageBoxA(nullptr, argv[2], argv[1], static_cast<UINT>(std::strtoul(argv[3], nullptr, 0)));
}
