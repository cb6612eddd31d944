// tavro: the game program. Parses the command line and hands over to the program runner.
#include "app/Options.h"
#include "app/Program.h"
#include "app/Starts.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = tavro::app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  if (options->version) return tavro::app::PrintVersion();
  if (options->help) return tavro::app::PrintHelp();
  return tavro::app::RunProgram(*options);
}
