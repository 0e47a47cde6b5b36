#pragma once
// The dustup executable's command line: the commands, their flags and their help, parsed with
// CLI11; each command is run by the part of the program it belongs to.
namespace dustup {

// Parses the arguments and runs the command; returns the process exit code (2 for a command line
// that cannot be read, 0 after --help or --version).
int runCommandLine(int argc, char** argv);

}  // namespace dustup
