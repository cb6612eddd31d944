// tavro: the game program. Parses the command line and hands over to the program runner.
#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = tavro::app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  return tavro::app::RunProgram(*options);
}
