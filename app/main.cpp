// loomline: picks the program's shape from the command line.
#include "app/Program.h"

int main(int argc, char** argv) { return loomline::app::Run(argc, argv); }
