/*
 * A googletest fixture that drives the Tavrin program against a simulated card reader. Suite setup
 * connects one shared simulator client and puts its COM port in the registry list of serial ports,
 * and each test's SetUp resets the simulator and gives it a new card with every sector keyed to
 * kFactoryKey. StartProgram copies the program and Dorvex.dll into a per-test temp folder, starts
 * it there and waits until its main window answers and has its skin frame. The helpers press
 * controls, read message boxes, query the simulator, read and write the program's profile, and
 * compare on-screen counters with rendered digits; TearDown closes or kills the program and
 * removes the ports and the folder.
 */
#include "TavrinSession.h"

#include <cstdlib>

#include "Dorvex.h"

using namespace driver;

namespace tavrin_test {

// FreshCard writes this as the key of each of the 16 sectors.
const char* const kFactoryKey = "A5C3E7B91D2F";

// Shared by every test in the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
sim::SimClient* TavrinSession::sim_ = nullptr;
// The simulator's COM port number, taken from the environment; SetUpTestSuite asserts it is
// positive.
int TavrinSession::com_ = 0;

namespace {

const char* kPortsKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
// The value name for the simulator's port; ListPort adds "-" and a port name to it, so extra ports
// get their own values.
const char* kPortValue = "\\Device\\CardInitSimulatedReader";

// `dir` must end in a backslash, because names are appended to it directly. A missing folder makes
// FindFirstFileA fail, so only the final RemoveDirectoryA runs, and any failure is ignored.
void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = fd.cFileName;
      // Without skipping these entries, the recursion would revisit the same folder or climb to
      // its parent.
      if (name == "." || name == "..") continue;
      const std::string full = dir + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full + "\\");
      } else {
        // Clears read-only and other attributes first, because DeleteFileA refuses a read-only
        // file.
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  // This can only succeed once the folder is empty, so the contents are removed before it.
  RemoveDirectoryA(dir.c_str());
}

// The skin fits its own frame round a window a moment after the window
// comes up, which moves the client area: until then the window has the
// frame the system gives its style.
bool HasSkinFrame(HWND window) {
  // Builds the window size that the style alone would give around the current client area and
  // compares it with the real window rectangle. Any difference in width or height means the skin's
  // own frame is in place.
  RECT client, frame, shown;
  GetClientRect(window, &client);
  frame = client;
  AdjustWindowRectEx(&frame, GetWindowLongW(window, GWL_STYLE), FALSE, GetWindowLongW(window, GWL_EXSTYLE));
  GetWindowRect(window, &shown);
  return shown.right - shown.left != frame.right - frame.left || shown.bottom - shown.top != frame.bottom - frame.top;
}

}  // namespace

std::string Gbk(const char* utf8) {
  // The count includes the terminating null, so the resize below drops it. For example, "ab" gives
  // n = 3, and w becomes 2 characters long.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &w[0], n);
  w.resize(n - 1);
  return ToGbk(w);
}

// An ASSERT here ends the suite setup early. The value is written with REG_OPTION_VOLATILE, so it
// does not outlive a reboot even if teardown never runs. Writing under HKEY_LOCAL_MACHINE needs
// rights to that hive.
void TavrinSession::SetUpTestSuite() {
  sim_ = new sim::SimClient;
  ASSERT_TRUE(sim_->Connect()) << "no simulated reader (run under with-reader-sim.sh)";
  com_ = sim::SimComFromEnvironment();
  ASSERT_GT(com_, 0);
  // The port list of the program comes from the registry; the simulator's
  // port is put there for as long as the tests run.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPortsKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string name = "COM" + std::to_string(com_);
  // The size passed includes the terminating null, as REG_SZ data expects.
  RegSetValueExA(key, kPortValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                 static_cast<DWORD>(name.size() + 1));
  RegCloseKey(key);
}

void TavrinSession::TearDownTestSuite() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, kPortValue);
    RegCloseKey(key);
  }
  delete sim_;
  sim_ = nullptr;
}

// The log is cleared after the card is made, so Frames counts only traffic from the test itself.
// The open count is kept as the baseline for Opens. Main.form gives the control positions that
// CounterShows reads.
void TavrinSession::SetUp() {
  ASSERT_TRUE(sim_ && sim_->Connected());
  SimOk("fault clear");
  SimOk("link up");
  FreshCard("5A3C0F12");
  SimOk("log clear");
  opensAtStart_ = std::atoi(Sim("get opens").c_str());
  std::string error;
  ASSERT_TRUE(mainMap_.Load(AppFormPath("Main.form"), error)) << error;
}

void TavrinSession::TearDown() {
  // Asks the program to close and waits up to 10 s, then kills it whatever happened. The program
  // must be gone before its folder can be deleted, because Windows will not delete the file of a
  // running executable.
  if (program_.Running()) CloseProgram(10000);
  program_.Kill();
  HKEY key = nullptr;
  // Removes only the extra port values added by ListPort; the simulator's own value stays until
  // TearDownTestSuite.
  if (!listed_.empty() && RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    for (const auto& v : listed_) RegDeleteValueA(key, v.c_str());
    RegCloseKey(key);
  }
  listed_.clear();
  if (!folder_.empty()) RemoveTree(folder_);
}

bool TavrinSession::StartProgram() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  if (folder_.empty()) {
    // A new folder for the first start of a test; later starts reuse it.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder name holds the test name and the process id, so two test processes running at
    // once do not share a folder.
    folder_ = std::string(temp) + "tavrin-" + info->name() + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    // Clears anything left in a folder of the same name before creating it again.
    RemoveTree(folder_);
    CreateDirectoryA(folder_.c_str(), nullptr);
    const std::string bin = BinFolder();
    if (!CopyFileA((bin + "Tavrin.exe").c_str(), (folder_ + "Tavrin.exe").c_str(), FALSE)) return false;
    if (!CopyFileA((bin + "Dorvex.dll").c_str(), (folder_ + "Dorvex.dll").c_str(), FALSE)) return false;
  }
  // Started from another working directory: the folders must still come
  // beside the program.
  if (!program_.Start(folder_ + "Tavrin.exe", temp)) return false;
  // Waits up to 20 s for a top-level window titled "Tavrin" owned by the started process.
  main_ = WaitTopWindow(program_.Pid(), "Tavrin", 20000);
  if (!main_) return false;
  // Ready: the window answers messages, and its controls are where the
  // operator sees them (a click aimed before the skin's frame came would
  // land above the control).
  DWORD_PTR r = 0;
  // WM_NULL does nothing, but its return shows that the UI thread is pumping messages.
  // SMTO_ABORTIFHUNG fails fast instead of waiting out the 10 s if the thread is hung.
  if (!SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &r)) return false;
  WaitInPlace(main_);
  return true;
}

bool TavrinSession::WaitInPlace(HWND window, int ms) {
  const DWORD uiThread = GetWindowThreadProcessId(main_, nullptr);
  // A window on another thread than the main window never gets the skin frame, so being visible is
  // all that is checked for it.
  if (GetWindowThreadProcessId(window, nullptr) != uiThread) return IsWindowVisible(window) != FALSE;
  return WaitFor([&] { return HasSkinFrame(window); }, ms);
}

// If the program has already exited, this counts as closed. Otherwise success means WaitExit
// returned a non-negative value within `ms`.
bool TavrinSession::CloseProgram(int ms) {
  if (!program_.Running()) return true;
  PostMessageW(main_, WM_CLOSE, 0, 0);
  return program_.WaitExit(ms) >= 0;
}

void TavrinSession::Press(const std::string& name) {
  HWND h = nullptr;
  // Polls for up to 5 s, since the control may appear only after an earlier action. A failed
  // ASSERT returns from Press only, not from the calling test.
  WaitFor([&] { return (h = W(name)) != nullptr; }, 5000);
  ASSERT_NE(h, nullptr) << name << " not found; children of the window:" << Children();
  Click(h);
}

std::string TavrinSession::Children() {
  std::string out;
  for (HWND c : Descendants(main_)) {
    RECT rc;
    GetWindowRect(c, &rc);
    POINT p = {rc.left, rc.top};
    // Each position is given in the parent's client coordinates, which lets an entry be checked
    // against the form's layout.
    ScreenToClient(GetParent(c), &p);
    out += "\n  " + ClassOf(c) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) +
           (IsWindowVisible(c) ? "" : " hidden");
  }
  return out;
}

void TavrinSession::TypeKey(const std::string& edit, const std::string& key) {
  HWND h = W(edit);
  ASSERT_NE(h, nullptr) << edit;
  // Selecting from 0 to -1 selects all the text, so the typed key replaces the edit's contents.
  SendMessageW(h, EM_SETSEL, 0, -1);
  TypeText(h, key);
}

void TavrinSession::ListPort(const std::string& name) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortsKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const std::string value = std::string(kPortValue) + "-" + name;
  RegSetValueExA(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                 static_cast<DWORD>(name.size() + 1));
  RegCloseKey(key);
  // TearDown deletes every value recorded here. Listing the same name twice only overwrites the
  // registry value.
  listed_.push_back(value);
}

void TavrinSession::ChooseSimPort() {
  HWND combo = W("cbbRPort");
  ASSERT_NE(combo, nullptr);
  const auto items = ComboItems(combo);
  const std::string name = "COM" + std::to_string(com_);
  // Only an exact "COMn" entry is taken. After choosing it, the test waits up to 5 s for the combo
  // text to follow the selection.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == name) {
      SelectComboItem(combo, static_cast<int>(i));
      ASSERT_TRUE(WaitFor([&] { return TextOf(combo) == name; }, 5000));
      return;
    }
  FAIL() << name << " is not in the port list";
}

MessageBoxSeen TavrinSession::Box(int ms) {
  MessageBoxSeen box = WaitMessageBox(program_.Pid(), ms);
  // A box that was found is given time to get its frame before the caller reads or clicks it.
  if (box.hwnd) WaitInPlace(box.hwnd);
  return box;
}

void TavrinSession::ExpectBox(const std::string& text, BoxIcon icon, int ms) {
  MessageBoxSeen box = Box(ms);
  ASSERT_NE(box.hwnd, nullptr) << "no message box";
  EXPECT_EQ(box.caption, Gbk("提示"));
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.icon, icon) << IconName(box.icon);
  // Only a box with a single OK button passes, and it is always answered with OK so it does not
  // block the next step.
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  EXPECT_TRUE(Answer(box, IDOK));
}

std::string TavrinSession::Sim(const std::string& command) { return sim_->Value(command); }

bool TavrinSession::SimOk(const std::string& command) { return sim_->Ok(command); }

void TavrinSession::FreshCard(const std::string& serial) {
  SimOk("card new " + serial);
  // Sectors 0 through 15 each get the factory key.
  for (int s = 0; s < 16; ++s) SimOk("set key " + std::to_string(s) + " " + kFactoryKey);
}

std::vector<std::string> TavrinSession::Keys() {
  std::vector<std::string> keys;
  std::string all = Sim("get keys");
  // The reply holds 12-character keys separated by one character, so the scan steps by 13. For
  // example, a 25-character reply yields the keys at 0 and at 13, and at = 26 ends the loop; a
  // shorter tail is dropped.
  for (size_t at = 0; at + 12 <= all.size(); at += 13) keys.push_back(all.substr(at, 12));
  return keys;
}

int TavrinSession::Frames() {
  int n = 0;
  for (const auto& line : sim_->Log())
    if (line.find(" frame ") != std::string::npos) ++n;
  return n;
}

int TavrinSession::Opens() { return std::atoi(Sim("get opens").c_str()) - opensAtStart_; }

std::string TavrinSession::Scramble(const std::string& key, const std::string& value) {
  // The buffer is zeroed, and the result is read as a C string up to the first null.
  char out[DORVEX_KEY_BUFFER] = {};
  ChangeCardPassWord(key.c_str(), value.c_str(), out);
  return out;
}

std::string TavrinSession::ProfileText() const {
  std::string text;
  HANDLE f = CreateFileA((folder_ + "Data\\SysInfo.ini").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  // A missing profile reads as empty text.
  if (f == INVALID_HANDLE_VALUE) return text;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) text.append(buf, got);
  CloseHandle(f);
  return text;
}

bool TavrinSession::WriteProfileText(const std::string& text) const {
  // CREATE_ALWAYS replaces the whole file. The Data folder must already exist, since only the file
  // is created.
  HANDLE f = CreateFileA((folder_ + "Data\\SysInfo.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  // A short write counts as failure.
  const bool written = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size();
  CloseHandle(f);
  return written;
}

bool TavrinSession::HasLine(const std::string& text, const std::string& line) {
  // Matches whole lines only: the match must follow a '\n' or the start of the text, and must be
  // followed by '\n', "\r\n" or the end. For example, in "a=1x\r\na=1\r\n" the line "a=1" fails at
  // 0 because of 'x', then matches at 6.
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    const bool starts = at == 0 || text[at - 1] == '\n';
    const size_t end = at + line.size();
    const bool ends = end == text.size() || text[end] == '\n' || text.compare(end, 2, "\r\n") == 0;
    if (starts && ends) return true;
  }
  return false;
}

namespace {

// Which of the pixels are close to `color`.
std::vector<bool> InkMask(const std::vector<uint32_t>& px, COLORREF color) {
  std::vector<bool> mask(px.size());
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  for (size_t i = 0; i < px.size(); ++i) {
    // Pixels are laid out as 0x00RRGGBB, while COLORREF stores red in the low byte, hence
    // GetRValue for the target color.
    const int pr = (px[i] >> 16) & 0xFF, pg = (px[i] >> 8) & 0xFF, pb = px[i] & 0xFF;
    // A pixel is ink when its summed channel distance is under 160. Against RGB(0,128,0), white
    // gives 255+127+255 = 637 and is not ink, while (20,140,10) gives 42 and is.
    mask[i] = std::abs(pr - r) + std::abs(pg - g) + std::abs(pb - b) < 160;
  }
  return mask;
}

// `text` drawn in `font` and `color` on white, w x h pixels.
std::vector<uint32_t> TextPixels(const std::wstring& text, HFONT font, COLORREF color, int w, int h) {
  return PaintedPixels(w, h, [&](HDC dc) {
    RECT rc = {0, 0, w, h};
    // A white fill plus TRANSPARENT background mode leaves only the glyphs in `color`.
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_LEFT | DT_TOP | DT_NOPREFIX);
    SelectObject(dc, oldFont);
  });
}

}  // namespace

bool TavrinSession::CounterShows(const std::string& label, int value) {
  RECT rc;
  // A label that is missing from Main.form never matches.
  if (!mainMap_.ScreenRect(main_, label, rc)) return false;
  const int w = 60, h = 24;
  const COLORREF color = label == "lblSuccCnt" ? RGB(0, 128, 0) : RGB(128, 0, 0);
  // The counters' font: 仿宋_GB2312, bold, 19 pixels.
  HFONT font = CreateFontW(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                           FromGbk(Gbk("仿宋_GB2312")).c_str());
  const std::wstring text = std::to_wstring(value);
  const RECT shown = {rc.left, rc.top, rc.left + w, rc.top + h};
  bool match = false;
  // Retries up to 25 times, 100 ms apart, giving the label time to repaint.
  for (int attempt = 0; attempt < 25 && !match; ++attempt) {
    const auto seen = InkMask(CaptureScreen(shown), color);
    const auto want = InkMask(TextPixels(text, font, color, w, h), color);
    int ink = 0, differ = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
      ink += want[i] || seen[i];
      differ += want[i] != seen[i];
    }
    // The union of both ink masks must be non-empty, and at most 10% of it may differ. With ink =
    // 200, differ = 20 passes but 21 fails. Two blank areas never match.
    match = ink > 0 && differ * 10 <= ink;
    if (!match) Sleep(100);
  }
  DeleteObject(font);
  return match;
}

}  // namespace tavrin_test
