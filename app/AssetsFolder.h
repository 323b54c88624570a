// AssetsFolder: the assets folder a run uses — --assets when given, else the one found from the working
// folder, the program's place (its build tree, or the install prefix's share/loomline/) or, for a
// program still in the build folder it was made in, that build's source folder. When there is none the
// program says where it looked and how to name one, and stops with status 2.
#pragma once

#include <string>

namespace loomline::app {

// With --assets, makes that folder the main asset database; without, sees that the default one is there
// (the main database opens it on first use). 0, or 2 after printing the one line that says why not.
int UseAssetsFolder(const std::string& assetsDir);

}  // namespace loomline::app
