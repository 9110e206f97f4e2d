// Input as the user gives it, for the tests that drive windows with a real
// pointer and keyboard: the framework's, the extended controls' and the
// skins'. The pointer is the X server's own, moved and pressed as a hand
// does (RealPointer.h); the keys go through the system's input queue
// (SendInput). The tests that run the framework's own loop between steps
// wrap these.
#pragma once

#include <windows.h>

#include "RealPointer.h"

namespace realinput {

// Handles the waiting messages for about ms milliseconds.
inline void PumpMessages(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(1);
  } while (static_cast<int>(end - GetTickCount()) > 0);
}

// Moves the pointer to a screen point.
inline void SendMove(POINT p) { PointerMove(p); }

// A button change (MOUSEEVENTF_LEFTDOWN and the like) where the pointer is.
inline void SendButton(DWORD flag) {
  const bool down = (flag & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_MIDDLEDOWN)) != 0;
  const int button = (flag & (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP))     ? 3
                     : (flag & (MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP)) ? 2
                                                                                  : 1;
  PointerButton(button, down);
}

// Sends a press and release of a virtual key.
inline void SendKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof in[0]);
}

// Sends one change of a virtual key: its press, or its release.
inline void SendKeyChange(WORD vk, bool down) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
}

// Sends a character as a key press of its own.
inline void SendChar(wchar_t ch) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wScan = in[1].ki.wScan = ch;
  in[0].ki.dwFlags = KEYEVENTF_UNICODE;
  in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof in[0]);
}

// Parks the pointer on a screen point and handles the messages that follow.
inline void MoveToScreen(POINT p) {
  SendMove(p);
  PumpMessages(40);
}

// A button change, then the messages that follow.
inline void PressButton(DWORD flag) {
  SendButton(flag);
  PumpMessages(40);
}

}  // namespace realinput
