// The program's shapes behind one entry point.
#pragma once

namespace loomline::app {
int Run(int argc, char** argv);
}
