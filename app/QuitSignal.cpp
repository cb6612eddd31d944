// The quit signals: the handler only records the signal; the frame loop ends the run.
#include "app/QuitSignal.h"

#include <csignal>

namespace tavro::app {
namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnQuitSignal(int signal) { g_signal = signal; }

void Install(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
}  // namespace

void CatchQuitSignals() { Install(OnQuitSignal, SA_RESETHAND | SA_RESTART); }
void ReleaseQuitSignals() { Install(SIG_DFL, 0); }
int QuitSignalled() { return static_cast<int>(g_signal); }

}  // namespace tavro::app
