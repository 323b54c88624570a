// check_layering <source tree>: the build's first step. Prints every #include that breaks a layering
// rule, one line each under the rule's name, and exits with status 1 if there is any, so the build
// stops before it compiles a file that reaches past its layer.
#include <cstdio>
#include <filesystem>

#include "tools/layering/IncludeRules.h"

int main(int argc, char** argv) {
    using loomline::tools::IncludeRule;
    using loomline::tools::IncludeRules;
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: check_layering <source tree>\n");
        return 2;
    }
    int broken = 0;
    for (const IncludeRule& rule : IncludeRules::All()) {
        for (const std::string& v : IncludeRules::Violations(argv[1], rule)) {
            std::fprintf(stderr, "layering: %s: %s\n", v.c_str(), rule.name);
            ++broken;
        }
    }
    return broken ? 1 : 0;
}
