// A message box of another of the program's threads over a window, as the
// batch worker shows its failure box, for the tests of modality and of the
// keyboard across threads.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "Dialogs.h"
#include "DragInput.h"

// The message boxes of this process, by caption.
struct BoxFinder {
  std::wstring caption;
  HWND found = nullptr;
};

inline BOOL CALLBACK FindBoxByCaption(HWND h, LPARAM p) {
  auto* f = reinterpret_cast<BoxFinder*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  wchar_t cls[16] = {}, text[64] = {};
  GetClassNameW(h, cls, 16);
  GetWindowTextW(h, text, 64);
  if (pid != GetCurrentProcessId() || lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(h) || f->caption != text)
    return TRUE;
  f->found = h;
  return FALSE;
}

inline HWND FindBoxCaptioned(const wchar_t* caption) {
  BoxFinder f{caption, nullptr};
  EnumWindows(FindBoxByCaption, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

// A box of its own thread, owned by the main window, as the batch worker
// shows its failure box.
class WorkerBox {
 public:
  explicit WorkerBox(HWND owner)
      : thread_([this, owner] {
          answer = fw::ShowMessageBox(owner, "The card failed.", "Worker", MB_OK | MB_ICONERROR);
          finished = true;
        }) {}
  // The box's thread talks to the windows of this one as the box closes:
  // this thread serves it until it is done.
  ~WorkerBox() {
    dragtest::PumpUntil([this] { return finished.load(); }, 10000);
    if (thread_.joinable()) thread_.join();
  }
  HWND Window() const { return FindBoxCaptioned(L"Worker"); }
  std::atomic<int> answer{0};
  std::atomic<bool> finished{false};

 private:
  std::thread thread_;
};

