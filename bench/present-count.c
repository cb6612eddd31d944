// present-count: an LD_PRELOAD shim that counts a program's presented frames (SDL_RenderPresent and
// SDL_GL_SwapWindow) and the longest gap between two presents, for programs that do not report
// their own frame statistics. At exit (and once a second) it writes one line to $PRESENT_LOG:
//   frames=N seconds=S worst_ms=W counted_after_s=K
// Frames and the worst gap count from K seconds ($PRESENT_SKIP_S, default 5) after the first
// present, so loading and intro screens stay out of the figures.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double first = -1, start = -1, last = -1, worst = 0, skip = 5, written = 0;
static long frames = 0;

static void Report(void);

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

static void Tick(void) {
  double t = Now();
  if (first < 0) {
    const char* s = getenv("PRESENT_SKIP_S");
    if (s) skip = atof(s);
    first = t;
  }
  if (t - first < skip) return;
  if (start < 0) {
    start = last = t;
    return;
  }
  if (t - last > worst) worst = t - last;
  last = t;
  ++frames;
  // Rewritten once a second too, so a program ended by a signal still leaves its figures.
  if (t - written >= 1.0) {
    written = t;
    Report();
  }
}

void SDL_RenderPresent(void* r) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  Tick();
  real(r);
}

void SDL_GL_SwapWindow(void* w) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  Tick();
  real(w);
}

static void Report(void) {
  // Processes that never present (the launcher in front of the game) leave the file alone.
  if (first < 0) return;
  const char* path = getenv("PRESENT_LOG");
  FILE* f = path ? fopen(path, "w") : NULL;
  if (!f) return;
  fprintf(f, "frames=%ld seconds=%.3f worst_ms=%.1f counted_after_s=%.1f\n", frames, start < 0 ? 0.0 : last - start,
          worst * 1000.0, skip);
  fclose(f);
}

__attribute__((destructor)) static void AtExit(void) { Report(); }
