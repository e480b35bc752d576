#include "platform/terminal_curses.h"

namespace relk {
struct CursesTerminal::Impl {};
CursesTerminal::CursesTerminal() = default;
CursesTerminal::~CursesTerminal() = default;
std::unique_ptr<CursesTerminal> CursesTerminal::Open() { return nullptr; }
void CursesTerminal::Present(const Frame&) {}
Key CursesTerminal::ReadKey() { return keys::kEnter; }
void CursesTerminal::Bell() {}
void CursesTerminal::Tick(const Frame&) {}
void CursesTerminal::Suspend() {}
void CursesTerminal::Resume() {}
}  // namespace relk
