// tavro: the game program. Parses the command line and hands over to the program runner.
#include "app/Options.h"
#include "app/Program.h"
#if TAVRO_WITH_APP_SDL
#include "app/sdl/Gallery.h"
#endif

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = tavro::app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
#if TAVRO_WITH_APP_SDL
  // The renderer's own scenes (the art gallery) exist only in builds with the front end.
  tavro::app::SetFrontEndScenes([] { Tavro::Desktop::RegisterGalleryScene(); });
#endif
  return tavro::app::RunProgram(*options);
}
