// The test driver reads a message box of another process: caption, text,
// icon and buttons, and answers it; its real pointer presses where the X
// server shows the pointer.
#include <gtest/gtest.h>

#include <cstdio>

#include "WindowDriver.h"

using namespace driver;

namespace {
std::string ProbePath() { return BinFolder() + "BoxProbe.exe"; }

// Starts a probe program with its arguments (plain ASCII: the test's code
// page may not be GBK); the process is `pi`'s.
bool StartProbe(const std::string& exe, const std::string& args, PROCESS_INFORMATION& pi) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  std::string line = "\"" + exe + "\" " + args;
  return CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
}

void EndProbe(PROCESS_INFORMATION& pi) {
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

struct Case {
  UINT flags;
  BoxIcon icon;
  int answer;
};
}  // namespace

TEST(WindowDriver, ReadsAndAnswersMessageBoxes) {
  const Case cases[] = {{MB_OK | MB_ICONINFORMATION, BoxIcon::Information, IDOK},
                        {MB_OK | MB_ICONWARNING, BoxIcon::Warning, IDOK},
                        {MB_OK | MB_ICONERROR, BoxIcon::Error, IDOK},
                        {MB_YESNO | MB_ICONQUESTION, BoxIcon::Question, IDNO},
                        {MB_OK, BoxIcon::None, IDOK}};
  for (const Case& c : cases) {
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(StartProbe(ProbePath(), "Caption \"Some text\" " + std::to_string(c.flags), pi));
    MessageBoxSeen box = WaitMessageBox(pi.dwProcessId, 10000);
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.caption, "Caption");
    EXPECT_EQ(box.text, "Some text");
    EXPECT_EQ(box.icon, c.icon) << IconName(box.icon) << " for flags " << c.flags;
    EXPECT_TRUE(Answer(box, c.answer));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(static_cast<int>(code), c.answer);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
}

// A box that moves a moment after it shows, and shows its icon only in its
// new place (as a box that fits a frame of its own round itself does): its
// icon is read where it is.
TEST(WindowDriver, ReadsTheIconOfABoxThatMovesAfterItShows) {
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProbe(ProbePath(), "Caption \"Some text\" " + std::to_string(MB_OK | MB_ICONWARNING) + " late", pi));
  const MessageBoxSeen box = WaitMessageBox(pi.dwProcessId, 10000);
  ASSERT_NE(box.hwnd, nullptr);
  EXPECT_EQ(box.icon, BoxIcon::Warning) << IconName(box.icon);
  EXPECT_TRUE(Answer(box, IDOK));
  EndProbe(pi);
}

// A program that reads the X server's earlier reports of the pointer late
// moves the system's idea of where the pointer is back there (the probe
// does so again and again, to its left quarter); a click on its right
// half still goes down where the X server has the pointer.
TEST(WindowDriver, AClickGoesDownWhereTheXServerHasThePointer) {
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProbe(BinFolder() + "PointerProbe.exe", "late", pi));
  const HWND probe = WaitTopWindow(pi.dwProcessId, "PointerProbe", 10000);
  ASSERT_NE(probe, nullptr);
  RECT r;
  GetWindowRect(probe, &r);
  const POINT right = {r.right - 50, (r.top + r.bottom) / 2};
  for (int click = 0; click < 5; ++click) {
    ASSERT_TRUE(LeftClickAt(right, probe)) << "click " << click;
    char want[64];
    std::snprintf(want, sizeof want, "down %ld %ld", right.x, right.y);
    EXPECT_TRUE(WaitFor([&] { return TextOf(probe) == want; }, 5000))
        << "click " << click << ": " << TextOf(probe) << ", not " << want;
    SetWindowTextA(probe, "PointerProbe");
  }
  EndProbe(pi);
}
