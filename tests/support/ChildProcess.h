// For tests that start the program (or a copy of themselves) as a child process: the browser build's test
// programs run under node, where there are no child processes, so those tests are skipped there.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define LOOM_SKIP_WITHOUT_CHILD_PROCESSES() GTEST_SKIP() << "no child processes in the browser build"
#else
#define LOOM_SKIP_WITHOUT_CHILD_PROCESSES() static_cast<void>(0)
#endif
