// Command line → shape. Grows as the shapes land.
#include "app/Program.h"

#include <cstdio>

namespace loomline::app {
int Run(int, char**) {
    std::puts("loomline");
    return 0;
}
}  // namespace loomline::app
