// A form under a window manager (run by with-window-manager.sh: openbox on
// a display of its own, Wine's windows left to it, and another X program,
// an xterm titled "OtherProgram"), after a box of another of the program's
// threads was answered: the manager gives the form the keyboard back, and
// when another program takes the keyboard right after, the form leaves it
// there, drawn inactive. The form's caption is drawn by Wine and read back
// from the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "Application.h"
#include "Dialogs.h"
#include "DragInput.h"
#include "Edit.h"
#include "Form.h"
#include "Registration.h"
#include "WorkerBox.h"

using namespace fw;

namespace {

constexpr int kWaitMs = 10000;

// Waits (from a thread that runs no loop) until pred holds; false after ms.
template <typename Pred>
bool WaitUntil(Pred pred, int ms = kWaitMs) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  while (!pred()) {
    if (static_cast<int>(end - GetTickCount()) <= 0) return false;
    Sleep(10);
  }
  return true;
}

// Starts xdotool with `args` on the display; it goes on by itself.
bool Xdotool(const std::string& args) {
  const std::string exe = realinput::DosPathOf("/usr/bin/xdotool");
  std::string line = "xdotool " + args;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  return true;
}

long Distance(COLORREF a, COLORREF b) {
  return std::labs(static_cast<long>(GetRValue(a)) - GetRValue(b)) +
         std::labs(static_cast<long>(GetGValue(a)) - GetGValue(b)) +
         std::labs(static_cast<long>(GetBValue(a)) - GetBValue(b));
}

long Nearest(COLORREF seen, int colour, int gradient) {
  return std::min(Distance(seen, GetSysColor(colour)), Distance(seen, GetSysColor(gradient)));
}

// Whether the form's caption is drawn active, read from the screen a third
// of the way in from its right end (clear of its text and its buttons).
bool CaptionDrawnActive(HWND form) {
  RECT r;
  GetWindowRect(form, &r);
  const int x = r.right - (r.right - r.left) / 3;
  const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  HDC screen = GetDC(nullptr);
  const COLORREF seen = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return Nearest(seen, COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION) <
         Nearest(seen, COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION);
}

class WindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    static bool registered = false;
    if (!registered) {
      RegisterStandardClasses();
      registered = true;
    }
    form = new TForm(nullptr);
    form->SetBorderStyle(bsSingle);
    form->SetBounds(100, 100, 400, 300);
    form->SetCaption("Form");
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 20, 150, 22);
    Application().SetMainForm(form);
    form->SetVisible(true);
    // The operator clicks into the form: the manager gives it the keyboard.
    // (A window that Wine made active as it showed, before the manager
    // gave it the keyboard, keeps the caption it was drawn with then until
    // its activation changes: only the form's activation is waited for.)
    ASSERT_TRUE(dragtest::PumpUntil([&] { return IsWindowVisible(form->Handle()) != FALSE; }, kWaitMs));
    dragtest::MoveTo(form->ClientToScreen(POINT{form->ClientWidth() / 2, form->ClientHeight() / 2}));
    dragtest::Button(true);
    dragtest::Button(false);
    ASSERT_TRUE(dragtest::PumpUntil([&] { return Active(); }, kWaitMs))
        << "the form did not become active under the window manager";
  }
  void TearDown() override {
    if (hand.joinable()) hand.join();
    Application().SetMainForm(nullptr);
    form->Free();
    dragtest::Pump(50);
  }
  bool Active() { return GetForegroundWindow() == form->Handle() && GetActiveWindow() == form->Handle(); }
  // Opens another thread's box over the form, answers it with Enter as the
  // operator reads it, then runs `after` on the hand's thread; this thread
  // runs its loop meanwhile.
  void AnswerWorkerBox(const std::function<void()>& after) {
    const HWND owner = form->Handle();
    std::atomic<bool> done{false};
    {
      WorkerBox worker(owner);
      hand = std::thread([&] {
        HWND box = nullptr;
        answered = WaitUntil([&] { return (box = worker.Window()) != nullptr; }) &&
                   WaitUntil([&] { return GetForegroundWindow() == box; });
        if (answered) {
          Sleep(300);
          realinput::SendKey(VK_RETURN);
          answered = WaitUntil([&] { return !IsWindow(box); });
        }
        if (box && IsWindow(box)) PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (after) after();
        done = true;
      });
      ASSERT_TRUE(dragtest::PumpUntil([&] { return done.load(); }, 3 * kWaitMs));
    }
    hand.join();
  }

  TForm* form = nullptr;
  TEdit* edit = nullptr;
  std::thread hand;
  std::atomic<bool> answered{false};
};

}  // namespace

// The manager gives the form the keyboard back after another thread's box:
// it is active and drawn so, and a key reaches its focused edit.
TEST_F(WindowManager, AFormHasTheKeyboardBackAfterAnotherThreadsBox) {
  edit->SetFocus();
  AnswerWorkerBox(nullptr);
  ASSERT_TRUE(answered) << "Enter did not close the other thread's box";
  EXPECT_TRUE(dragtest::PumpUntil([&] { return Active() && CaptionDrawnActive(form->Handle()); }, kWaitMs))
      << "the form did not get the keyboard back";
  EXPECT_EQ(GetFocus(), edit->Handle());
  dragtest::PressKey('A');
  EXPECT_TRUE(dragtest::PumpUntil([&] { return edit->Text() == "a"; }, kWaitMs)) << edit->Text();
}

// Another program takes the keyboard 0.2 s after another thread's box was
// answered: the form leaves it there, is not active and is drawn inactive.
TEST_F(WindowManager, AFormLeavesTheKeyboardToAnotherProgramThatTookItRightAfterAnotherThreadsBox) {
  std::atomic<bool> started{false};
  AnswerWorkerBox([&] {
    Sleep(200);
    started = Xdotool("search --sync --name OtherProgram windowactivate");
  });
  ASSERT_TRUE(answered) << "Enter did not close the other thread's box";
  ASSERT_TRUE(started) << "xdotool did not start";
  // The manager gives the other program the keyboard, and the form is told
  // so; a form that took it back would have done so at once, and is seen
  // to have it a while later.
  dragtest::PumpUntil([&] { return !Active(); }, kWaitMs);
  dragtest::Pump(1500);
  EXPECT_NE(GetForegroundWindow(), form->Handle()) << "the form took the keyboard back from the other program";
  EXPECT_NE(GetActiveWindow(), form->Handle());
  EXPECT_FALSE(CaptionDrawnActive(form->Handle())) << "the form is drawn active";
}
