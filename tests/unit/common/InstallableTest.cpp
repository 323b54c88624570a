// Installable: a lower subsystem's call into a higher one reaches the implementation installed last, and
// one that goes away takes only itself out.
#include <gtest/gtest.h>

#include "game/common/Installable.h"

namespace loomline {
namespace {

class Greeter : public Installable<Greeter> {
public:
    virtual int Greet() = 0;

protected:
    ~Greeter() = default;
};

struct Hello final : Greeter {
    explicit Hello(int n) : n(n) {}
    int Greet() override { return n; }
    int n;
};

TEST(Installable, TheLastInstalledAnswersAndAnOlderOneLeavingKeepsIt) {
    EXPECT_EQ(Greeter::Instance, nullptr);
    Hello first(1), second(2);
    Greeter::Install(&first);
    Greeter::Install(&second);  // a scene reloaded: the new object wakes before the old one is destroyed
    Greeter::Uninstall(&first);
    ASSERT_EQ(Greeter::Instance, &second);
    EXPECT_EQ(Greeter::Instance->Greet(), 2);
    Greeter::Uninstall(&second);
    EXPECT_EQ(Greeter::Instance, nullptr);
}

}  // namespace
}  // namespace loomline
