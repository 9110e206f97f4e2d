// The X server's own pointer for the Windows tests' real mouse: moved and
// pressed by a helper program (x-pointer, native) through the server's
// test extension, as a hand on a mouse moves and presses it. The X server
// then tells the programs under the pointer in its own order, and each
// press and release carries the place where it happened: what the X server
// shows under the pointer gets the press. Wine's SendInput, by contrast,
// places a button change wherever Wine last saw the pointer, and a program
// that reads an earlier X report of the pointer late moves that place.
//
// The helper is started at the first call and ends with the test program.
// A program that cannot start it stops with a message saying why.
#pragma once
#include <windows.h>

#include <string>

namespace realinput {

// Moves the pointer to a screen point; returns once the X server has moved
// it (what Wine's programs make of it comes after).
void PointerMove(POINT p);
// Presses (down) or releases button 1 (left), 2 (middle) or 3 (right).
void PointerButton(int button, bool down);

// The path under which a Windows program under Wine starts the Unix
// program at `unixPath` (as the helper is started).
std::string DosPathOf(const char* unixPath);

}  // namespace realinput
