#include "app/CommandLine.h"

int main(int argc, char** argv) { return dustup::runCommandLine(argc, argv); }
